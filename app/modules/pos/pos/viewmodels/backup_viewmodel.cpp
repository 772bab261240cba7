#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "config/async.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QThread>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTimer>
#include <QSqlDriver>
#include <sqlite3.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <streambuf>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "config/app_paths.h"
#include "config/app_setting_helper.h"
#include "config/clock.h"
#include "config/database_helper.h"
#include "config/database_reader.h"
#include "config/database_writer.h"
#include "config/json.h"
#include "config/process_runner.h"
#include "config/record_values.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "config/search_indexes.h"
#include "config/sql.h"
#include "config/stored_figures.h"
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
                                        const QDateTime& now, BuildProgress* progress) {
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
    if (progress) {
      // The rows to come, counted in the same snapshot (from each table's smallest index).
      for (const QString& table : tables()) {
        sqlite3_stmt* count = nullptr;
        const QByteArray sql = (QStringLiteral("SELECT count(*) FROM ") + quoted(table)).toUtf8();
        if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
          progress->rowsTotal += sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
      }
    }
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
        if (progress) ++progress->rowsWritten;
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

namespace {
// The one build of the temporary document under way, and everyone waiting for it.
struct DocumentBuild {
  BackupViewmodel::BuildProgress progress;
  std::vector<std::shared_ptr<QPromise<std::optional<QString>>>> waiting;
};
std::shared_ptr<DocumentBuild>& runningBuild() {
  static std::shared_ptr<DocumentBuild> build;
  return build;
}
}  // namespace

bool BackupViewmodel::isBuilding() { return runningBuild() != nullptr; }

std::pair<qint64, qint64> BackupViewmodel::buildProgress() {
  const std::shared_ptr<DocumentBuild>& build = runningBuild();
  if (!build) return {0, 0};
  return {build->progress.rowsWritten.load(), build->progress.rowsTotal.load()};
}

QFuture<std::optional<QString>> BackupViewmodel::prepareInternalFile() {
  auto promise = std::make_shared<QPromise<std::optional<QString>>>();
  promise->start();
  QFuture<std::optional<QString>> future = promise->future();
  // One file, one build: a second caller waits for the build under way and is given its
  // file, instead of writing the same file a second time meanwhile.
  if (const std::shared_ptr<DocumentBuild>& running = runningBuild()) {
    running->waiting.push_back(promise);
    return future;
  }
  auto build = std::make_shared<DocumentBuild>();
  build->waiting.push_back(promise);
  runningBuild() = build;
  const QString path = temporaryFilePath();
  const QSet<QString> secretCodes = secretSettingCodes();
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::nowMs());
  const auto finish = [build](const std::optional<QString>& file) {
    if (runningBuild() == build) runningBuild().reset();
    for (const auto& waiting : build->waiting) {
      waiting->addResult(file);
      waiting->finish();
    }
  };
  NotifyFuture built = DatabaseReader::run([path, secretCodes, now, build](QSqlDatabase& db) -> QVariant {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      throw DatabaseError(QStringLiteral("backup file not opened: ") + file.errorString());
    prepareBackupJson(db, file, secretCodes, now, &build->progress);
    if (!file.commit()) throw DatabaseError(QStringLiteral("backup file not written: ") + file.errorString());
    return path;
  });
  // Handed over on the thread of the callers (the UI thread), which is the only one that
  // looks at the running build.
  built.then(QCoreApplication::instance(), [finish](const NotifyBack& result) {
    if (!result.status) qWarning().noquote() << "🟠 backup not built: " + result.message;
    finish(result.status ? std::optional<QString>(result.data.toString()) : std::nullopt);
  });
  return future;
}

QString BackupViewmodel::defaultFileName(const QString& companyName) {
  QString slug = AppSettingHelper::createSearchSlug(companyName);
  slug.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
  qsizetype start = 0;
  while (start < slug.size() && (slug[start] == QLatin1Char('.') || slug[start].isSpace())) ++start;
  slug = slug.mid(start).trimmed();
  return slug.isEmpty() ? QStringLiteral("korbi_backup.json") : slug + QStringLiteral(".json");
}

NotifyFuture BackupViewmodel::saveToDownloadsAsync(const QString& documentFile, const QString& target) {
  return Async::runInPool([documentFile, target] { return saveToDownloads(documentFile, target); });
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

const QString BackupViewmodel::kStoppedAtQuit = QStringLiteral("Khôi phục đã dừng vì chương trình thoát");

// A restore's stop: asked for on the UI thread at the application's quit, seen on the
// restore's worker. The reading looks at it at every row and every megabyte read. A long
// statement (a table's rows deleted, an index built at the end) is cut by
// sqlite3_interrupt on the worker's connection; that does nothing to a statement that
// starts after it, so the connection's progress handler also ends any statement that
// runs once the stop is asked for.
struct BackupViewmodel::RestoreStop {
  void request() {
    requested_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (connection_) sqlite3_interrupt(connection_);
  }
  bool requested() const { return requested_.load(); }

  // The connection that a stop interrupts, from the restore's start on it to its end:
  // sqlite3_interrupt must never reach a connection that is closing.
  void attach(sqlite3* connection) {
    sqlite3_progress_handler(connection, kProgressSteps, &RestoreStop::cut, this);
    std::lock_guard<std::mutex> lock(mutex_);
    connection_ = connection;
  }
  void detach() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!connection_) return;
    sqlite3_progress_handler(connection_, 0, nullptr, nullptr);
    connection_ = nullptr;
  }

 private:
  // Virtual machine steps between two looks of the progress handler: microseconds.
  static constexpr int kProgressSteps = 1000;
  static int cut(void* stop) { return static_cast<RestoreStop*>(stop)->requested() ? 1 : 0; }

  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  sqlite3* connection_ = nullptr;
};

namespace {

// The document read 1 MB at a time. It counts the bytes read for the progress, and ends
// the document early at a value (a string or a bare number or word) whose text is
// longer than kMaxValueBytes: the parser never buffers more than that of one value, and
// the cut-off document fails to parse. Its state runs across the reads.
class DocumentBuffer : public std::streambuf {
 public:
  DocumentBuffer(QFile& file, std::atomic<qint64>& bytesRead, const BackupViewmodel::RestoreStop* stop)
      : file_(file), bytesRead_(bytesRead), stop_(stop) {}

  bool valueTooLong() const { return tooLong_; }
  bool readFailed() const { return readFailed_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // A stop ends the document here, even inside a long value.
    if (tooLong_ || readFailed_ || (stop_ && stop_->requested())) return traits_type::eof();
    const qint64 read = file_.read(buffer_.data(), qint64(buffer_.size()));
    if (read <= 0) {
      readFailed_ = read < 0;
      return traits_type::eof();
    }
    const qint64 passed = scan(buffer_.data(), read);
    if (passed < read) tooLong_ = true;
    bytesRead_ += read;
    if (passed == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + passed);
    return traits_type::to_int_type(*gptr());
  }

 private:
  // How many of the bytes may pass: all, or those before the one that makes a value too long.
  qint64 scan(const char* data, qint64 size) {
    for (qint64 i = 0; i < size; ++i) {
      const char c = data[i];
      if (inString_) {
        if (escaped_) {
          escaped_ = false;
        } else if (c == '\\') {
          escaped_ = true;
        } else if (c == '"') {
          inString_ = false;
          run_ = 0;
          continue;
        }
      } else if (c == '"') {
        inString_ = true;
        run_ = 0;
        continue;
      } else if (c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' || c == ' ' || c == '\n' ||
                 c == '\r' || c == '\t') {
        run_ = 0;
        continue;
      }
      if (++run_ > BackupViewmodel::kMaxValueBytes) return i;
    }
    return size;
  }

  QFile& file_;
  std::atomic<qint64>& bytesRead_;
  const BackupViewmodel::RestoreStop* stop_;
  std::vector<char> buffer_ = std::vector<char>(1 << 20);
  bool inString_ = false;
  bool escaped_ = false;
  qint64 run_ = 0;
  bool tooLong_ = false;
  bool readFailed_ = false;
};

// How a column takes a value, from its declared type by SQLite's rules of affinity.
struct ColumnRule {
  enum Kind { Integer, Real, Text, Numeric, Any } kind = Any;
  bool notNull = false;  // NOT NULL without a default: a null fails
  bool rowid = false;    // INTEGER PRIMARY KEY: only a whole number names a row
  std::optional<StoredFigures::Range> figure;  // narrower than the column: its record's figure
};

ColumnRule::Kind affinity(const QString& declared) {
  const QString type = declared.toUpper();
  if (type.contains(QLatin1String("INT"))) return ColumnRule::Integer;
  if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
    return ColumnRule::Text;
  if (type.isEmpty() || type.contains(QLatin1String("BLOB"))) return ColumnRule::Any;
  if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
    return ColumnRule::Real;
  return ColumnRule::Numeric;
}

// One value of a row as the parser gave it.
struct DocValue {
  enum Kind { Null, Int, Real, Text, BeyondInt64 } kind = Null;
  qint64 whole = 0;
  double real = 0;
  std::string text;
};

// Why a number does not fit the figure its record reads it into, or nothing when it does.
std::optional<QString> outsideFigure(const std::optional<StoredFigures::Range>& figure, double value) {
  if (!figure) return std::nullopt;
  if (!RecordValue::fitsInt64(value)) return QStringLiteral("số vượt quá giới hạn 64 bit");
  if (*figure == StoredFigures::Range::Int && !RecordValue::fitsInt(qint64(std::trunc(value))))
    return QStringLiteral("số vượt quá giới hạn của số lượng (%1 đến %2)")
        .arg(std::numeric_limits<int>::min())
        .arg(std::numeric_limits<int>::max());
  return std::nullopt;
}

// Why `value` does not fit `rule`, or nothing when it does; a whole-valued real for a row
// id becomes that whole number.
std::optional<QString> misfit(const ColumnRule& rule, DocValue& value) {
  switch (value.kind) {
    case DocValue::Null:
      if (rule.notNull) return QStringLiteral("không được để trống");
      return std::nullopt;
    case DocValue::BeyondInt64:
      // A real column keeps it as the nearest real; nowhere else is there room for it.
      if (rule.kind == ColumnRule::Real && !rule.figure) {
        value.kind = DocValue::Real;
        value.real = double(quint64(value.whole));
        return std::nullopt;
      }
      return QStringLiteral("số vượt quá giới hạn 64 bit");
    case DocValue::Real:
      if (!std::isfinite(value.real)) return QStringLiteral("số không hữu hạn");
      if (rule.kind == ColumnRule::Integer && !RecordValue::fitsInt64(value.real))
        return QStringLiteral("số vượt quá giới hạn 64 bit");
      if (const auto why = outsideFigure(rule.figure, value.real)) return why;
      if (rule.rowid) {
        if (value.real != std::floor(value.real)) return QStringLiteral("cần một số nguyên");
        value.kind = DocValue::Int;
        value.whole = qint64(value.real);
      }
      return std::nullopt;
    case DocValue::Text:
      if (rule.kind == ColumnRule::Integer) return QStringLiteral("cần một số nguyên, không phải chữ");
      if (rule.kind == ColumnRule::Real) return QStringLiteral("cần một số, không phải chữ");
      return std::nullopt;
    case DocValue::Int:
      if (rule.figure == StoredFigures::Range::Int && !RecordValue::fitsInt(value.whole))
        return outsideFigure(rule.figure, double(value.whole));
      return std::nullopt;
  }
  return std::nullopt;
}

// Reads the document as a stream of parser events and writes each row as soon as it is
// whole, on the restore's own connection, so neither the document nor a table is ever
// held in memory. Every value is checked against its column before it is written.
class RestoreHandler : public nlohmann::json_sax<Json> {
 public:
  RestoreHandler(sqlite3* db, QSet<QString> knownTables, QSet<QString> secretCodes, std::atomic<qint64>& rows,
                 const BackupViewmodel::RestoreStop* stop)
      : db_(db), known_(std::move(knownTables)), secretCodes_(std::move(secretCodes)), rows_(rows), stop_(stop) {}
  ~RestoreHandler() override { sqlite3_finalize(insert_); }

  bool sawTables = false;
  QString error;
  // The secret settings' values met in the document, by code (their rows are written empty).
  QMap<QString, QString> secrets;
  bool hasTable(const QString& name) const { return known_.contains(name); }

  bool null() override { return scalar(DocValue{}); }
  bool boolean(bool value) override { return scalar(DocValue{DocValue::Int, value ? 1 : 0, 0, {}}); }
  bool number_integer(number_integer_t value) override { return scalar(DocValue{DocValue::Int, qint64(value), 0, {}}); }
  bool number_unsigned(number_unsigned_t value) override {
    if (value > number_unsigned_t(std::numeric_limits<qint64>::max()))
      return scalar(DocValue{DocValue::BeyondInt64, qint64(value), 0, {}});
    return scalar(DocValue{DocValue::Int, qint64(value), 0, {}});
  }
  bool number_float(number_float_t value, const string_t&) override {
    return scalar(DocValue{DocValue::Real, 0, double(value), {}});
  }
  bool string(string_t& value) override { return scalar(DocValue{DocValue::Text, 0, 0, std::move(value)}); }
  bool binary(binary_t&) override { return fail(QStringLiteral("giá trị nhị phân")); }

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
    if (inTables_ && depth == kValuesDepth) columns_.push_back(std::move(value));
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    return fail(QStringLiteral("không phải JSON hợp lệ (byte %1)").arg(position));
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
  bool failInRow(const QString& column, const QString& why) {
    return fail(QStringLiteral("Bảng %1, dòng %2, cột %3: %4").arg(table_).arg(rowNumber_).arg(column, why));
  }
  bool sqliteFailed() { return fail(QStringLiteral("Bảng %1, dòng %2: %3").arg(table_).arg(rowNumber_).arg(QString::fromUtf8(sqlite3_errmsg(db_)))); }

  // A value starts at the current depth: a container (kind 'o' or 'a') or a scalar (0).
  bool open(char kind) {
    const size_t depth = stack_.size();
    if (depth == 1 && stack_[0] == 'o' && topKey_ == QLatin1String("tables")) {
      if (kind != 'o') return fail(QStringLiteral("\"tables\" không phải một đối tượng"));
      sawTables = true;
      inTables_ = true;
      return true;
    }
    if (!inTables_) return true;  // "version", "date" and whatever else: not ours
    if (depth == kTablesDepth) {
      if (kind != 'a') return fail(QStringLiteral("Bảng %1 không phải một danh sách").arg(table_));
      return beginTable();
    }
    if (depth == kRowsDepth) {
      ++rowNumber_;
      if (kind != 'o') return fail(QStringLiteral("Bảng %1, dòng %2 không phải một đối tượng").arg(table_).arg(rowNumber_));
      columns_.clear();
      values_.clear();
      return true;
    }
    if (depth == kValuesDepth)
      return failInRow(QString::fromStdString(columns_.back()), QStringLiteral("không phải một giá trị đơn"));
    return true;
  }

  bool scalar(DocValue value) {
    const size_t depth = stack_.size();
    if (depth == 1 && stack_[0] == 'o' && topKey_ == QLatin1String("tables"))
      return fail(QStringLiteral("\"tables\" không phải một đối tượng"));
    if (!inTables_) return true;
    if (depth == kTablesDepth) return fail(QStringLiteral("Bảng %1 không phải một danh sách").arg(table_));
    if (depth == kRowsDepth) {
      ++rowNumber_;
      return fail(QStringLiteral("Bảng %1, dòng %2 không phải một đối tượng").arg(table_).arg(rowNumber_));
    }
    if (depth != kValuesDepth) return true;
    const std::string& column = columns_.back();
    const auto rule = rules_.find(column);
    if (rule == rules_.end()) return failInRow(QString::fromStdString(column), QStringLiteral("bảng không có cột này"));
    if (const std::optional<QString> why = misfit(rule->second, value)) return failInRow(QString::fromStdString(column), *why);
    values_.push_back(std::move(value));
    return true;
  }

  bool exec(const QString& sql) {
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    return fail(QStringLiteral("Bảng %1: %2").arg(table_, QString::fromUtf8(sqlite3_errmsg(db_))));
  }

  bool stopped() const { return stop_ && stop_->requested(); }

  bool beginTable() {
    if (stopped()) return fail(BackupViewmodel::kStoppedAtQuit);
    // Only the schema's own tables: never SQLite's internal ones nor the search indexes,
    // which are built from the tables they index.
    if (!known_.contains(table_)) return fail(QStringLiteral("Không có bảng %1").arg(table_));
    qDebug().noquote() << QStringLiteral("🟠 Restore table: ") + table_;
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    rowNumber_ = 0;
    // The columns' rules, read once per table.
    rules_.clear();
    sqlite3_stmt* info = nullptr;
    const QByteArray sql = (QStringLiteral("PRAGMA table_info(") + quoted(table_) + QLatin1Char(')')).toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &info, nullptr) != SQLITE_OK) return sqliteFailed();
    while (sqlite3_step(info) == SQLITE_ROW) {
      const auto text = [info](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, i))); };
      ColumnRule rule;
      rule.kind = affinity(text(2));
      rule.notNull = sqlite3_column_int(info, 3) != 0 && sqlite3_column_type(info, 4) == SQLITE_NULL;
      rule.rowid = sqlite3_column_int(info, 5) != 0 && text(2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
      rule.figure = StoredFigures::rangeOf(table_, text(1));
      rules_.emplace(text(1).toStdString(), rule);
    }
    sqlite3_finalize(info);
    isSettings_ = table_ == QLatin1String("settings");
    return exec(QStringLiteral("DELETE FROM ") + quoted(table_));
  }

  // A secret setting's row keeps an empty value; the value goes to the secure store.
  void takeSecret() {
    int code = -1, value = -1;
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (columns_[i] == "code") code = int(i);
      if (columns_[i] == "value") value = int(i);
    }
    if (code < 0 || value < 0 || values_[size_t(code)].kind != DocValue::Text) return;
    const QString name = QString::fromStdString(values_[size_t(code)].text);
    if (!secretCodes_.contains(name)) return;
    DocValue& secret = values_[size_t(value)];
    QString text;
    if (secret.kind == DocValue::Text) text = QString::fromStdString(secret.text);
    else if (secret.kind == DocValue::Int) text = QString::number(secret.whole);
    else if (secret.kind == DocValue::Real) text = QString::number(secret.real, 'g', 17);
    // A document written here carries it empty: what the store holds stays.
    if (!text.isEmpty()) secrets.insert(name, text);
    secret = DocValue{DocValue::Text, 0, 0, {}};
  }

  bool insertRow() {
    if (stopped()) return fail(BackupViewmodel::kStoppedAtQuit);
    if (isSettings_) takeSecret();
    // Rows of one table almost always share their columns: one prepared statement
    // serves them all, made anew only when the columns change.
    if (!insert_ || columns_ != insertColumns_) {
      sqlite3_finalize(insert_);
      insert_ = nullptr;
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
      const QByteArray utf8 = sql.toUtf8();
      if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &insert_, nullptr) != SQLITE_OK) return sqliteFailed();
    }
    for (size_t i = 0; i < values_.size(); ++i) {
      const DocValue& v = values_[i];
      const int at = int(i) + 1;
      switch (v.kind) {
        case DocValue::Null: sqlite3_bind_null(insert_, at); break;
        case DocValue::Int: sqlite3_bind_int64(insert_, at, v.whole); break;
        case DocValue::Real: sqlite3_bind_double(insert_, at, v.real); break;
        default: sqlite3_bind_text(insert_, at, v.text.data(), int(v.text.size()), SQLITE_STATIC); break;
      }
    }
    const int step = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (step != SQLITE_DONE) return sqliteFailed();
    ++rows_;
    return true;
  }

  sqlite3* db_;
  QSet<QString> known_;
  QSet<QString> secretCodes_;
  std::atomic<qint64>& rows_;
  const BackupViewmodel::RestoreStop* stop_;
  std::vector<char> stack_;
  QString topKey_;
  bool inTables_ = false;
  QString table_;
  qint64 rowNumber_ = 0;
  bool isSettings_ = false;
  std::unordered_map<std::string, ColumnRule> rules_;
  std::vector<std::string> columns_;
  std::vector<DocValue> values_;
  std::vector<std::string> insertColumns_;
  sqlite3_stmt* insert_ = nullptr;
};

sqlite3* sqliteHandle(QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

QSet<QString> schemaTables(sqlite3* db) {
  QSet<QString> names;
    sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &raw, nullptr) != SQLITE_OK)
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
  while (sqlite3_step(raw) == SQLITE_ROW) {
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || SearchIndexes::isIndexTable(name)) continue;
    names.insert(name);
  }
  sqlite3_finalize(raw);
  return names;
}

bool hasTable(sqlite3* db, const QString& name) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &raw, nullptr) != SQLITE_OK)
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
  const QByteArray utf8 = name.toUtf8();
  sqlite3_bind_text(raw, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  const bool found = sqlite3_step(raw) == SQLITE_ROW;
  sqlite3_finalize(raw);
  return found;
}

void execOrThrow(sqlite3* db, const QString& sql) {
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// Ends the transaction if it is still open: SQLite has already rolled it back itself
// after an interrupted or failed write.
void rollback(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Writes the restored secrets in one sealing and gives what the store held before, or
// nothing when it could not keep them. On the restore's worker: the store's file is
// synced to disk while the restore's own writes are still on their way there, which may
// take long, and the window must not wait for it.
std::optional<QMap<QString, std::optional<QString>>> keepSecrets(const QMap<QString, QString>& secrets) {
  QMap<QString, std::optional<QString>> previous, changes;
  for (auto it = secrets.begin(); it != secrets.end(); ++it) changes.insert(secretSettingKey(it.key()), it.value());
  if (!SecureStore::instance().apply(changes, &previous)) return std::nullopt;
  return previous;
}

// The stop reaches the connection only while the restore works on it.
class StopAttachment {
 public:
  StopAttachment(BackupViewmodel::RestoreStop* stop, sqlite3* db) : stop_(stop) {
    if (stop_) stop_->attach(db);
  }
  ~StopAttachment() {
    if (stop_) stop_->detach();
  }
  StopAttachment(const StopAttachment&) = delete;
  StopAttachment& operator=(const StopAttachment&) = delete;

 private:
  BackupViewmodel::RestoreStop* stop_;
};

}  // namespace

NotifyBack BackupViewmodel::restoreWith(QSqlDatabase& connection, const QString& path, const QSet<QString>& secretCodes,
                                        RestoreProgress& progress, RestoreStop* stop) {
  const auto stopped = [stop] { return stop && stop->requested(); };
  const auto failed = [&stopped](const QString& why) {
    // Whatever broke off once the stop was asked for (an interrupted statement, a cut
    // document) broke off because of it.
    const QString reason = stopped() ? kStoppedAtQuit : why;
    qWarning().noquote() << "🟠 restore failed: " + reason;
    return NotifyBack::fail(QStringLiteral("restore_error"), reason);
  };
  const auto throwIfStopped = [&stopped] {
    if (stopped()) throw DatabaseError(kStoppedAtQuit);
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failed(QStringLiteral("Không đọc được file"));
  progress.bytesTotal = file.size();
  sqlite3* db = sqliteHandle(connection);
  if (!db) return failed(QStringLiteral("no SQLite handle"));
  const StopAttachment attached(stop, db);
  DocumentBuffer buffer(file, progress.bytesRead, stop);
  std::istream stream(&buffer);
  QMap<QString, std::optional<QString>> previousSecrets;
  bool secretsKept = false;
  try {
    throwIfStopped();
    // The write lock from the start: a write of the shared connection is waited for.
    execOrThrow(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
      // The lookup indexes only speed reads up. Kept while a large shop's rows go in one
      // by one, their pages are rewritten again and again; built once afterwards, from
      // sorted keys, they cost a fraction. Both steps belong to the restore's transaction.
      static const QRegularExpression indexName(QStringLiteral("^CREATE INDEX IF NOT EXISTS (\\w+) "));
      // The rows that reference a parent stay found by it: deleting the sales, orders and
      // pictures deletes their lines, invoices and links through these, one look-up per
      // parent instead of a pass over the whole child table per parent.
      static const QSet<QString> parentLookups{
          QStringLiteral("lookup_pos_cart_items_cart"), QStringLiteral("lookup_pos_bills_cart"),
          QStringLiteral("lookup_pos_cart_item_orders_cart"), QStringLiteral("lookup_media_relations_media")};
      for (const QString& create : DatabaseHelper::lookupIndexStatements()) {
        const QRegularExpressionMatch m = indexName.match(create);
        if (!m.hasMatch() || parentLookups.contains(m.captured(1))) continue;
        execOrThrow(db, QStringLiteral("DROP INDEX IF EXISTS ") + m.captured(1));
      }
      // The search indexes likewise: an index update per restored line or product costs
      // far more than one pass over them at the end.
      const bool lineSearch = hasTable(db, QLatin1String(SearchIndexes::kLineTable));
      if (lineSearch)
        for (const QString& sql : SearchIndexes::lineIndexDropStatements()) execOrThrow(db, sql);
      const bool productSearch = hasTable(db, QLatin1String(DatabaseHelper::kProductSearchTable));
      if (productSearch)
        for (const QString& sql : SearchIndexes::productIndexDropStatements()) execOrThrow(db, sql);
      RestoreHandler handler(db, schemaTables(db), secretCodes, progress.rows, stop);
      const bool parsed = Json::sax_parse(stream, &handler);
      if (!parsed || !handler.sawTables) {
        rollback(db);
        if (stopped()) return failed(kStoppedAtQuit);
        if (buffer.valueTooLong())
          return failed(QStringLiteral("Một giá trị dài hơn %1 MB").arg(kMaxValueBytes / (1024 * 1024)));
        if (buffer.readFailed()) return failed(QStringLiteral("Không đọc được file"));
        if (!parsed) return failed(handler.error);
        return NotifyBack::fail(QStringLiteral("File không đúng định dạng"));
      }
      static const QRegularExpression indexedTable(QStringLiteral(" ON (\\w+)\\("));
      for (const QString& create : DatabaseHelper::lookupIndexStatements()) {
        // An unusual file without an indexed table opens without that index; so it stays.
        if (!handler.hasTable(indexedTable.match(create).captured(1))) continue;
        throwIfStopped();
        execOrThrow(db, create);
      }
      if (lineSearch)
        for (const QString& sql : SearchIndexes::lineIndexCreateStatements()) {
          throwIfStopped();
          execOrThrow(db, sql);
        }
      if (productSearch)
        for (const QString& sql : SearchIndexes::productIndexCreateStatements()) {
          throwIfStopped();
          execOrThrow(db, sql);
        }
      throwIfStopped();
      // The secrets are kept before the commit, so a store that cannot keep them fails
      // the restore with nothing changed; a failing commit puts the old ones back.
      if (!handler.secrets.isEmpty()) {
        const auto previous = keepSecrets(handler.secrets);
        if (!previous) throw DatabaseError(QStringLiteral("Kho bảo mật không lưu được mật khẩu trong bản sao lưu"));
        previousSecrets = *previous;
        secretsKept = true;
      }
      // A stop that comes during the commit either finds it done (the restore is whole and
      // reported so) or interrupts it (nothing of it stays, as below).
      execOrThrow(db, QStringLiteral("COMMIT"));
    } catch (...) {
      rollback(db);
      throw;
    }
  } catch (const std::exception& e) {
    if (secretsKept) SecureStore::instance().apply(previousSecrets);
    return failed(QString::fromUtf8(e.what()));
  }
  return NotifyBack::ok(QStringLiteral("restore_success"));
}

NotifyFuture BackupViewmodel::handleRestore(const QString& path, std::shared_ptr<RestoreProgress> progress) {
  if (!progress) progress = std::make_shared<RestoreProgress>();
  const QSet<QString> secretCodes = secretSettingCodes();
  try {
    DatabaseHelper::instance().database();  // a file that cannot be opened is never restored into
  } catch (const DatabaseError& e) {
    return readyNotify(NotifyBack::fail(QStringLiteral("restore_error"), e.text()));
  }
  // The application waits for the global thread pool as it ends, so a restore that went
  // on after the quit would keep the process, and the file's write lock, for as long as
  // it takes, unseen. It stops at the quit instead and leaves the old data as it was.
  auto stop = std::make_shared<RestoreStop>();
  QMetaObject::Connection atQuit;
  if (QCoreApplication* app = QCoreApplication::instance())
    atQuit = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [stop] { stop->request(); });
  NotifyFuture restored = DatabaseWriter::run([path, secretCodes, progress, stop, atQuit]() -> NotifyBack {
    // Once the restore has ended the quit has nothing left to stop (disconnect is safe
    // from any thread).
    const auto forget = qScopeGuard([&atQuit] { QObject::disconnect(atQuit); });
    // The worker's own connection, opened as the shared one (foreign keys, recursive
    // triggers, a sync at every commit, the busy timeout). The restore runs its own
    // BEGIN IMMEDIATE ... COMMIT on its SQLite handle and opens no SqlTransaction, so the
    // helper's transaction depth stays 0 and nothing else joins or ends that transaction.
    QSqlDatabase db;
    try {
      db = DatabaseHelper::instance().database();
    } catch (const DatabaseError& e) {
      return NotifyBack::fail(QStringLiteral("restore_error"), e.text());
    }
    return restoreWith(db, path, secretCodes, *progress, stop.get());
  });
  if (restored.isFinished()) QObject::disconnect(atQuit);  // refused before any work began
  return restored;
}

namespace {
std::atomic<bool> restoreRunning{false};
}  // namespace

bool BackupViewmodel::isRestoring() { return restoreRunning; }

NotifyFuture BackupViewmodel::restore(const QString& path) {
  if (restoreRunning.exchange(true)) return readyNotify(NotifyBack::fail(QStringLiteral("restore_in_progress")));
  auto busy = std::make_shared<BusyGuard>(this);
  auto progress = std::make_shared<RestoreProgress>();
  auto* poll = new QTimer(this);
  const auto look = [this, progress] {
    restoreBytesRead = progress->bytesRead;
    restoreBytesTotal = progress->bytesTotal;
    restoredRows = progress->rows;
    safeNotify();
  };
  connect(poll, &QTimer::timeout, this, look);
  poll->start(100);
  return handleRestore(path, progress)
      .then([](const NotifyBack& result) {
        // On the worker, so the next restore may start even when this view model is gone.
        restoreRunning = false;
        return result;
      })
      .then(this, [busy, poll, look](const NotifyBack& result) {
        poll->deleteLater();
        look();
        if (result.status) loadSettingsCache();
        return result;
      });
}
