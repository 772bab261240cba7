#include "modules/pos/pos/viewmodels/backup_viewmodel.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSaveFile>
#include <QSqlDriver>
#include <sqlite3.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "config/app_paths.h"
#include "config/clock.h"
#include "config/database_helper.h"
#include "config/database_reader.h"
#include "config/json.h"
#include "config/process_runner.h"
#include "config/search_indexes.h"
#include "config/sql.h"
#include "modules/settings/models/default_configs.h"

QString BackupViewmodel::shareProgram = QStringLiteral("xdg-email");

const QStringList& BackupViewmodel::tables() {
  static const QStringList list{
      QStringLiteral("pos_categories"),         QStringLiteral("pos_units"),
      QStringLiteral("pos_products"),           QStringLiteral("pos_product_variants"),
      QStringLiteral("pos_product_variant_orders"), QStringLiteral("pos_guests"),
      QStringLiteral("pos_carts"),              QStringLiteral("pos_cart_items"),
      QStringLiteral("pos_cart_orders"),        QStringLiteral("pos_cart_item_orders"),
      QStringLiteral("pos_expenses"),           QStringLiteral("pos_bills"),
      QStringLiteral("pos_inventory_movements"), QStringLiteral("pos_inventory_logs"),
      QStringLiteral("pos_invoice_templates"),  QStringLiteral("print_templates"),
      QStringLiteral("pos_settings"),           QStringLiteral("pos_page_friendly_urls"),
      QStringLiteral("pos_shippings"),          QStringLiteral("pos_users"),
      QStringLiteral("blocked_users"),          QStringLiteral("pos_groups"),
      QStringLiteral("pos_group_permissions"),  QStringLiteral("folders"),
      QStringLiteral("images"),                 QStringLiteral("file_medias"),
      QStringLiteral("media_relations"),        QStringLiteral("settings"),
  };
  return list;
}

QString BackupViewmodel::temporaryFilePath() {
  return QDir(AppPaths::tempDir()).filePath(QStringLiteral("korbi_backup.json"));
}

QSet<QString> BackupViewmodel::secretSettingCodes() {
  QSet<QString> codes;
  for (const settings::SettingEntry& entry : settings::defaultConfigs())
    if (entry.secret) codes.insert(entry.code);
  return codes;
}

namespace {

// Writes the document through a buffer of its own: one device write per megabyte.
class JsonWriter {
 public:
  explicit JsonWriter(QIODevice& out) : out_(out) { buffer_.reserve(kChunk + 4096); }

  void raw(const char* text) { buffer_.append(text); spill(); }
  void raw(const QByteArray& text) { buffer_.append(text); spill(); }

  void string(const QByteArray& utf8) { string(utf8.constData(), utf8.size()); }
  void string(const char* data, qsizetype size) {
    buffer_.append('"');
    qsizetype run = 0;  // start of the bytes not yet copied
    for (qsizetype i = 0; i < size; ++i) {
      const auto u = static_cast<unsigned char>(data[i]);
      if (u >= 0x20 && u != '"' && u != '\\') continue;
      buffer_.append(data + run, i - run);
      run = i + 1;
      switch (u) {
        case '"': buffer_.append("\\\""); break;
        case '\\': buffer_.append("\\\\"); break;
        case '\n': buffer_.append("\\n"); break;
        case '\r': buffer_.append("\\r"); break;
        case '\t': buffer_.append("\\t"); break;
        case '\b': buffer_.append("\\b"); break;
        case '\f': buffer_.append("\\f"); break;
        default: {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
          buffer_.append(escaped);
        }
      }
    }
    buffer_.append(data + run, size - run);
    buffer_.append('"');
    spill();
  }

  void integer(qint64 value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end - digits);
  }

  // The shortest text that reads back as the same double; a whole value keeps ".0" so
  // that it is restored as a real. JSON has no infinity: such a value is written as null.
  void real(double value) {
    if (!std::isfinite(value)) {
      buffer_.append("null");
      return;
    }
    char digits[40];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end - digits);
    bool whole = true;
    for (const char* p = digits; p != end; ++p)
      if (*p == '.' || *p == 'e' || *p == 'n' || *p == 'i') whole = false;
    if (whole) buffer_.append(".0");
  }

  void flush() {
    if (buffer_.isEmpty()) return;
    if (out_.write(buffer_) != buffer_.size())
      throw DatabaseError(QStringLiteral("backup file not written: ") + out_.errorString());
    buffer_.clear();
  }

 private:
  static constexpr qsizetype kChunk = 1 << 20;
  void spill() {
    if (buffer_.size() >= kChunk) flush();
  }
  QIODevice& out_;
  QByteArray buffer_;
};

QString quoted(const QString& identifier) {
  QString inner = identifier;
  inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

void BackupViewmodel::prepareBackupJson(QSqlDatabase& db, QIODevice& out, const QSet<QString>& secretCodes,
                                        const QDateTime& now) {
  // The reader's own connection, read straight through SQLite: every value comes with its
  // stored kind and text as UTF-8, with no conversion on the way to the document (a large
  // shop's document is over a gigabyte of rows).
  const QVariant handle = db.driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3* const*>(handle.constData()))
    throw DatabaseError(QStringLiteral("the backup's connection gives no SQLite handle"));
  sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
  // A whole-file read goes through the page cache: mapping the file would only count its
  // pages against this process.
  sqlite3_exec(connection, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);

  JsonWriter w(out);
  w.raw("{\"version\":1,\"date\":");
  // Milliseconds only: Qt's clock has no microseconds, so the optional part never shows.
  w.string(now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8());
  w.raw(",\"tables\":{");
  // One read transaction: every table comes from the same snapshot, even while the till
  // goes on selling through the other connection.
  const bool snapshot = sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  bool firstTable = true;
  try {
    for (const QString& table : tables()) {
      sqlite3_stmt* raw = nullptr;
      const QByteArray sql = (QStringLiteral("SELECT * FROM ") + quoted(table)).toUtf8();
      if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK) {
        qDebug().noquote() << QStringLiteral("Lỗi đọc bảng ") + table + QStringLiteral(": ") +
                                  QString::fromUtf8(sqlite3_errmsg(connection));
        sqlite3_finalize(raw);
        continue;
      }
      std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, &sqlite3_finalize);
      const int columns = sqlite3_column_count(raw);
      // Each column's key as written before its value: `"name":`, after a comma but for
      // the first; escaped once per table instead of once per row.
      std::vector<QByteArray> keys;
      keys.reserve(size_t(columns));
      int valueColumn = -1;
      int codeColumn = -1;
      for (int i = 0; i < columns; ++i) {
        const QByteArray name = sqlite3_column_name(raw, i);
        QBuffer escaped;
        escaped.open(QIODevice::WriteOnly);
        {
          JsonWriter key(escaped);
          if (i) key.raw(",");
          key.string(name);
          key.raw(":");
          key.flush();
        }
        keys.push_back(escaped.data());
        if (table == QLatin1String("settings") && name == "value") valueColumn = i;
        if (table == QLatin1String("settings") && name == "code") codeColumn = i;
      }
      if (!firstTable) w.raw(",");
      firstTable = false;
      w.string(table.toUtf8());
      w.raw(":[");
      bool firstRow = true;
      int step;
      while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        w.raw(firstRow ? "{" : ",{");
        firstRow = false;
        bool secretRow = false;
        if (codeColumn >= 0 && sqlite3_column_type(raw, codeColumn) == SQLITE_TEXT) {
          const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(raw, codeColumn));
          secretRow = secretCodes.contains(QString::fromUtf8(code, sqlite3_column_bytes(raw, codeColumn)));
        }
        for (int i = 0; i < columns; ++i) {
          w.raw(keys[size_t(i)]);
          if (secretRow && i == valueColumn) {
            w.raw("\"\"");
            continue;
          }
          switch (sqlite3_column_type(raw, i)) {
            case SQLITE_NULL:
              w.raw("null");
              break;
            case SQLITE_INTEGER:
              w.integer(sqlite3_column_int64(raw, i));
              break;
            case SQLITE_FLOAT:
              w.real(sqlite3_column_double(raw, i));
              break;
            default: {
              // Text, and a blob read as its bytes.
              const auto* text = static_cast<const char*>(sqlite3_column_blob(raw, i));
              w.string(text, sqlite3_column_bytes(raw, i));
            }
          }
        }
        w.raw("}");
      }
      if (step != SQLITE_DONE)
        throw DatabaseError(QStringLiteral("Lỗi đọc bảng ") + table + QStringLiteral(": ") +
                            QString::fromUtf8(sqlite3_errmsg(connection)));
      w.raw("]");
    }
  } catch (...) {
    if (snapshot) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (snapshot) sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
  w.raw("}}");
  w.flush();
}

QFuture<std::optional<QString>> BackupViewmodel::prepareInternalFile() {
  const QString path = temporaryFilePath();
  const QSet<QString> secretCodes = secretSettingCodes();
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::nowMs());
  return DatabaseReader::run([path, secretCodes, now](QSqlDatabase& db) -> QVariant {
           QSaveFile file(path);
           if (!file.open(QIODevice::WriteOnly))
             throw DatabaseError(QStringLiteral("backup file not opened: ") + file.errorString());
           prepareBackupJson(db, file, secretCodes, now);
           if (!file.commit()) throw DatabaseError(QStringLiteral("backup file not written: ") + file.errorString());
           return path;
         })
      .then([](const NotifyBack& built) -> std::optional<QString> {
        if (!built.status) {
          qWarning().noquote() << "🟠 backup not built: " + built.message;
          return std::nullopt;
        }
        return built.data.toString();
      });
}

NotifyBack BackupViewmodel::saveToDownloads(const QString& documentFile, const QString& target) {
  const NotifyBack failed = NotifyBack::fail(QStringLiteral("save_error"));
  if (target.isEmpty() || documentFile.isEmpty()) return failed;
  QFile source(documentFile);
  if (!source.open(QIODevice::ReadOnly)) return failed;
  QSaveFile copy(target);
  if (!copy.open(QIODevice::WriteOnly)) return failed;
  QByteArray chunk;
  while (!(chunk = source.read(1 << 20)).isEmpty()) {
    if (copy.write(chunk) != chunk.size()) {
      copy.cancelWriting();
      return failed;
    }
  }
  if (source.error() != QFileDevice::NoError) {
    copy.cancelWriting();
    return failed;
  }
  if (!copy.commit()) return failed;
  return NotifyBack::ok(QStringLiteral("dowload_success"));
}

NotifyFuture BackupViewmodel::shareBackupJson(const QString& documentFile) {
  const NotifyBack failed = NotifyBack::fail(QStringLiteral("Không thể chia sẻ dữ liệu"));
  if (documentFile.isEmpty() || !QFile::exists(documentFile)) return readyNotify(failed);
  const QStringList arguments{QStringLiteral("--subject"), QStringLiteral("Sao lưu dữ liệu KORBI"),
                              QStringLiteral("--body"),    QStringLiteral("File sao lưu dữ liệu (.json)"),
                              QStringLiteral("--attach"),  documentFile};
  return ProcessRunner::run(shareProgram, arguments).then(this, [failed](const ProcessResult& result) {
    if (!result.ok()) return failed;
    return NotifyBack::ok(QStringLiteral("dowload_success"));
  });
}

// ---------------------------------------------------------------------------------------
// Restore

namespace {

// Reads the document as a stream of parser events and writes each row as soon as it is
// whole, so neither the document nor a table is ever held in memory.
class RestoreHandler : public nlohmann::json_sax<Json> {
 public:
  explicit RestoreHandler(QSet<QString> knownTables) : known_(std::move(knownTables)) {}

  bool sawTables = false;
  QString error;
  bool hasTable(const QString& name) const { return known_.contains(name); }

  bool null() override { return scalar(QVariant()); }
  bool boolean(bool value) override { return scalar(QVariant(qint64(value ? 1 : 0))); }
  bool number_integer(number_integer_t value) override { return scalar(QVariant(qint64(value))); }
  bool number_unsigned(number_unsigned_t value) override {
    if (value > number_unsigned_t(std::numeric_limits<qint64>::max())) return scalar(QVariant(double(value)));
    return scalar(QVariant(qint64(value)));
  }
  bool number_float(number_float_t value, const string_t&) override { return scalar(QVariant(double(value))); }
  bool string(string_t& value) override { return scalar(QVariant(QString::fromStdString(value))); }
  bool binary(binary_t&) override { return fail(QStringLiteral("binary value")); }

  bool start_object(std::size_t) override {
    if (!open('o')) return false;
    stack_.push_back('o');
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    const size_t depth = stack_.size();
    if (inTables_ && depth == kRowsDepth) return insertRow();
    if (inTables_ && depth == kTablesDepth - 1) inTables_ = false;
    return true;
  }
  bool start_array(std::size_t) override {
    if (!open('a')) return false;
    stack_.push_back('a');
    return true;
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool key(string_t& value) override {
    const size_t depth = stack_.size();
    if (depth == 1 && stack_[0] == 'o') topKey_ = QString::fromStdString(value);
    if (inTables_ && depth == kTablesDepth) table_ = QString::fromStdString(value);
    if (inTables_ && depth == kValuesDepth) columns_.push_back(value);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    if (error.isEmpty()) error = QStringLiteral("not JSON at byte %1: %2").arg(position).arg(QString::fromUtf8(e.what()));
    return false;
  }

 private:
  // Depths (open containers) inside "tables": the tables object, a table's list, a row.
  static constexpr size_t kTablesDepth = 2;  // table name -> list of rows
  static constexpr size_t kRowsDepth = 3;    // the rows of one table
  static constexpr size_t kValuesDepth = 4;  // column -> value inside one row

  bool fail(const QString& why) {
    if (error.isEmpty()) error = why;
    return false;
  }

  // A value starts at the current depth: a container (kind 'o' or 'a') or a scalar (0).
  bool open(char kind) {
    const size_t depth = stack_.size();
    if (depth == 1 && stack_[0] == 'o' && topKey_ == QLatin1String("tables")) {
      if (kind != 'o') return fail(QStringLiteral("\"tables\" is not an object"));
      sawTables = true;
      inTables_ = true;
      return true;
    }
    if (!inTables_) return true;  // "version", "date" and whatever else: not ours
    if (depth == kTablesDepth) {
      if (kind != 'a') return fail(QStringLiteral("table %1 is not a list").arg(table_));
      return beginTable();
    }
    if (depth == kRowsDepth) {
      if (kind != 'o') return fail(QStringLiteral("a row of %1 is not an object").arg(table_));
      columns_.clear();
      values_.clear();
      return true;
    }
    if (depth == kValuesDepth) return fail(QStringLiteral("a value of %1 is not a plain value").arg(table_));
    return true;
  }

  bool scalar(const QVariant& value) {
    const size_t depth = stack_.size();
    if (depth == 1 && stack_[0] == 'o' && topKey_ == QLatin1String("tables"))
      return fail(QStringLiteral("\"tables\" is not an object"));
    if (!inTables_) return true;
    if (depth == kTablesDepth) return fail(QStringLiteral("table %1 is not a list").arg(table_));
    if (depth == kRowsDepth) return fail(QStringLiteral("a row of %1 is not an object").arg(table_));
    if (depth == kValuesDepth) values_.append(value);
    return true;
  }

  bool beginTable() {
    // Only the schema's own tables: never SQLite's internal ones nor the search indexes,
    // which are built from the tables they index.
    if (!known_.contains(table_)) return fail(QStringLiteral("no table %1").arg(table_));
    qDebug().noquote() << QStringLiteral("🟠 Restore table: ") + table_;
    try {
      Sql::exec(QStringLiteral("DELETE FROM ") + quoted(table_));
    } catch (const DatabaseError& e) {
      return fail(e.text());
    }
    insert_.reset();
    return true;
  }

  bool insertRow() {
    try {
      // Rows of one table almost always share their columns: one prepared statement
      // serves them all, made anew only when the columns change.
      if (!insert_ || columns_ != insertColumns_) {
        insert_.reset();
        insertColumns_ = columns_;
        QString sql;
        if (columns_.empty()) {
          sql = QStringLiteral("INSERT OR REPLACE INTO %1 DEFAULT VALUES").arg(quoted(table_));
        } else {
          QStringList names;
          for (const std::string& c : columns_) names << quoted(QString::fromStdString(c));
          sql = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                    .arg(quoted(table_), names.join(QStringLiteral(", ")), Sql::placeholders(qsizetype(columns_.size())));
        }
        insert_ = std::make_unique<SqlStatement>(sql);
      }
      insert_->run(values_);
    } catch (const DatabaseError& e) {
      insert_.reset();
      return fail(e.text());
    }
    return true;
  }

  QSet<QString> known_;
  std::vector<char> stack_;
  QString topKey_;
  bool inTables_ = false;
  QString table_;
  std::vector<std::string> columns_;
  QVariantList values_;
  std::vector<std::string> insertColumns_;
  std::unique_ptr<SqlStatement> insert_;
};

QSet<QString> schemaTables() {
  QSet<QString> names;
  SqlQuery query = Sql::exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
  while (query.next()) {
    const QString name = query.value(0).toString();
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || SearchIndexes::isIndexTable(name))
      continue;
    names.insert(name);
  }
  return names;
}

}  // namespace

NotifyBack BackupViewmodel::handleRestore(const QString& path) {
  const NotifyBack failed = NotifyBack::fail(QStringLiteral("restore_error"));
  // Read through a stream buffer of its own: the parser takes one byte at a time, and
  // the C library's locked getc costs more than the parsing.
  std::vector<char> buffer(1 << 20);
  std::ifstream file;
  file.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
  file.open(QFile::encodeName(path).constData(), std::ios::binary);
  if (!file.is_open()) {
    qWarning().noquote() << "🟠 restore: file not readable";
    return failed;
  }
  try {
    DatabaseHelper::instance().database();
    SqlTransaction transaction;
    // The lookup indexes only speed reads up. Kept while a large shop's rows go in one by
    // one, their pages are rewritten again and again; built once afterwards, from sorted
    // keys, they cost a fraction. Both steps belong to the restore's transaction.
    static const QRegularExpression indexName(QStringLiteral("^CREATE INDEX IF NOT EXISTS (\\w+) "));
    for (const QString& create : DatabaseHelper::lookupIndexStatements()) {
      const QRegularExpressionMatch m = indexName.match(create);
      // The sales' lines stay found by their sale: deleting the sales deletes their lines
      // through it.
      if (!m.hasMatch() || m.captured(1) == QLatin1String("lookup_pos_cart_items_cart")) continue;
      Sql::exec(QStringLiteral("DROP INDEX IF EXISTS ") + m.captured(1));
    }
    // The sale lines' search index likewise: an index update per restored line costs far
    // more than one pass over them at the end.
    const bool lineSearch = SearchIndexes::hasLineIndex();
    if (lineSearch)
      for (const QString& sql : SearchIndexes::lineIndexDropStatements()) Sql::exec(sql);
    RestoreHandler handler(schemaTables());
    const bool parsed = Json::sax_parse(file, &handler);
    if (!parsed) {
      qWarning().noquote() << "🟠 restore failed: " + handler.error;
      return failed;  // the transaction rolls back
    }
    if (!handler.sawTables) return NotifyBack::fail(QStringLiteral("File không đúng định dạng"));
    static const QRegularExpression indexedTable(QStringLiteral(" ON (\\w+)\\("));
    for (const QString& create : DatabaseHelper::lookupIndexStatements()) {
      // An unusual file without an indexed table opens without that index; so it stays.
      if (!handler.hasTable(indexedTable.match(create).captured(1))) continue;
      Sql::exec(create);
    }
    if (lineSearch)
      for (const QString& sql : SearchIndexes::lineIndexCreateStatements()) Sql::exec(sql);
    transaction.commit();
  } catch (const std::exception& e) {
    qWarning().noquote() << "🟠 restore failed: " + QString::fromUtf8(e.what());
    return failed;
  }
  return NotifyBack::ok(QStringLiteral("restore_success"));
}
