#include "modules/pos/pos/viewmodels/backup_viewmodel.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "config/app_paths.h"
#include "config/clock.h"
#include "config/database_helper.h"
#include "config/database_reader.h"
#include "config/json.h"
#include "config/process_runner.h"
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

  void string(const QByteArray& utf8) {
    buffer_.append('"');
    for (char c : utf8) {
      const auto u = static_cast<unsigned char>(c);
      switch (c) {
        case '"': buffer_.append("\\\""); break;
        case '\\': buffer_.append("\\\\"); break;
        case '\n': buffer_.append("\\n"); break;
        case '\r': buffer_.append("\\r"); break;
        case '\t': buffer_.append("\\t"); break;
        case '\b': buffer_.append("\\b"); break;
        case '\f': buffer_.append("\\f"); break;
        default:
          if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            buffer_.append(escaped);
          } else {
            buffer_.append(c);
          }
      }
    }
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

void writeValue(JsonWriter& w, const QVariant& value) {
  if (value.isNull()) {
    w.raw("null");
    return;
  }
  switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
      w.integer(value.toLongLong());
      return;
    case QMetaType::Double:
      w.real(value.toDouble());
      return;
    case QMetaType::QByteArray:
      w.string(value.toByteArray());
      return;
    default:
      w.string(value.toString().toUtf8());
  }
}

QString quoted(const QString& identifier) {
  QString inner = identifier;
  inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

void BackupViewmodel::prepareBackupJson(QSqlDatabase& db, QIODevice& out, const QSet<QString>& secretCodes,
                                        const QDateTime& now) {
  JsonWriter w(out);
  w.raw("{\"version\":1,\"date\":");
  // Milliseconds only: Qt's clock has no microseconds, so the optional part never shows.
  w.string(now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8());
  w.raw(",\"tables\":{");
  // One read transaction: every table comes from the same snapshot, even while the till
  // goes on selling through the other connection.
  const bool snapshot = db.transaction();
  bool firstTable = true;
  for (const QString& table : tables()) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM ") + quoted(table))) {
      qDebug().noquote() << QStringLiteral("Lỗi đọc bảng ") + table + QStringLiteral(": ") + query.lastError().text();
      continue;
    }
    const QSqlRecord record = query.record();
    const int columns = record.count();
    std::vector<QByteArray> keys;
    keys.reserve(columns);
    int valueColumn = -1;
    int codeColumn = -1;
    for (int i = 0; i < columns; ++i) {
      keys.push_back(record.fieldName(i).toUtf8());
      if (table == QLatin1String("settings") && record.fieldName(i) == QLatin1String("value")) valueColumn = i;
      if (table == QLatin1String("settings") && record.fieldName(i) == QLatin1String("code")) codeColumn = i;
    }
    if (!firstTable) w.raw(",");
    firstTable = false;
    w.string(table.toUtf8());
    w.raw(":[");
    bool firstRow = true;
    while (query.next()) {
      w.raw(firstRow ? "{" : ",{");
      firstRow = false;
      const bool secretRow = codeColumn >= 0 && secretCodes.contains(query.value(codeColumn).toString());
      for (int i = 0; i < columns; ++i) {
        if (i) w.raw(",");
        w.string(keys[size_t(i)]);
        w.raw(":");
        if (secretRow && i == valueColumn)
          w.raw("\"\"");
        else
          writeValue(w, query.value(i));
      }
      w.raw("}");
    }
    if (query.lastError().isValid())
      throw DatabaseError(QStringLiteral("Lỗi đọc bảng ") + table + QStringLiteral(": ") + query.lastError().text());
    w.raw("]");
  }
  if (snapshot) db.commit();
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
    const QString name = QString::fromStdString(value);
    if (depth == 1 && stack_[0] == 'o') topKey_ = name;
    if (inTables_ && depth == kTablesDepth) table_ = name;
    if (inTables_ && depth == kValuesDepth) columns_.append(name);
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
    // Only the schema's own tables: never SQLite's internal ones nor the search index,
    // which its triggers keep in step with the products.
    if (!known_.contains(table_)) return fail(QStringLiteral("no table %1").arg(table_));
    qDebug().noquote() << QStringLiteral("🟠 Restore table: ") + table_;
    try {
      Sql::exec(QStringLiteral("DELETE FROM ") + quoted(table_));
    } catch (const DatabaseError& e) {
      return fail(e.text());
    }
    lastColumns_.clear();
    return true;
  }

  bool insertRow() {
    if (columns_ != lastColumns_ || lastTable_ != table_) {
      lastColumns_ = columns_;
      lastTable_ = table_;
      if (columns_.isEmpty()) {
        sql_ = QStringLiteral("INSERT OR REPLACE INTO %1 DEFAULT VALUES").arg(quoted(table_));
      } else {
        QStringList names;
        for (const QString& c : columns_) names << quoted(c);
        sql_ = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                   .arg(quoted(table_), names.join(QStringLiteral(", ")), Sql::placeholders(columns_.size()));
      }
    }
    try {
      Sql::exec(sql_, values_);
    } catch (const DatabaseError& e) {
      return fail(e.text());
    }
    return true;
  }

  QSet<QString> known_;
  std::vector<char> stack_;
  QString topKey_;
  bool inTables_ = false;
  QString table_;
  QStringList columns_;
  QVariantList values_;
  QString lastTable_;
  QStringList lastColumns_;
  QString sql_;
};

QSet<QString> schemaTables() {
  QSet<QString> names;
  const QString search = QLatin1String(DatabaseHelper::kProductSearchTable);
  SqlQuery query = Sql::exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
  while (query.next()) {
    const QString name = query.value(0).toString();
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || name.startsWith(search)) continue;
    names.insert(name);
  }
  return names;
}

}  // namespace

NotifyBack BackupViewmodel::handleRestore(const QString& path) {
  const NotifyBack failed = NotifyBack::fail(QStringLiteral("restore_error"));
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(QFile::encodeName(path).constData(), "rb"), &std::fclose);
  if (!file) {
    qWarning().noquote() << "🟠 restore: file not readable";
    return failed;
  }
  try {
    DatabaseHelper::instance().database();
    SqlTransaction transaction;
    RestoreHandler handler(schemaTables());
    const bool parsed = Json::sax_parse(file.get(), &handler);
    if (!parsed) {
      qWarning().noquote() << "🟠 restore failed: " + handler.error;
      return failed;  // the transaction rolls back
    }
    if (!handler.sawTables) return NotifyBack::fail(QStringLiteral("File không đúng định dạng"));
    transaction.commit();
  } catch (const std::exception& e) {
    qWarning().noquote() << "🟠 restore failed: " + QString::fromUtf8(e.what());
    return failed;
  }
  return NotifyBack::ok(QStringLiteral("restore_success"));
}
