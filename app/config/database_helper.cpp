#include "config/database_helper.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

#include "config/app_paths.h"
#include "config/search_indexes.h"

namespace {
constexpr auto kProbeConnection = "pos_probe";
// The connection of a worker thread that holds a WorkerConnection (none elsewhere).
thread_local DatabaseHelper* t_workerHelper = nullptr;

// Set while the shared connection waits for another connection's write lock; cleared by
// the long writer that lets it in (DatabaseHelper::letWaitingWriterIn).
std::atomic<bool> g_sharedWaits{false};

// The shared connection's busy handler: waits up to kBusyTimeoutMs, as the busy timeout
// would, but retries every millisecond and says that it waits. It runs on the thread of
// the shared connection only.
int sharedBusyHandler(void*, int tries) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point since;
  if (tries == 0) since = Clock::now();
  if (Clock::now() - since >= std::chrono::milliseconds(DatabaseHelper::kBusyTimeoutMs)) return 0;
  g_sharedWaits = true;
  sqlite3_sleep(1);
  return 1;
}

// The table of a "CREATE INDEX ... ON table(columns)" statement.
QString indexedTable(const QString& sql) {
  const qsizetype on = sql.indexOf(QLatin1String(" ON "));
  return sql.mid(on + 4, sql.indexOf(QLatin1Char('('), on) - on - 4).trimmed();
}

bool tableExists(QSqlDatabase& db, const QString& table) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
  q.addBindValue(table);
  return q.exec() && q.next();
}

// Columns that newer files are created with (see the schema) and that an older file gets,
// with NULL in every row, at its next opening.
struct AddedColumn {
  const char* table;
  const char* column;
  const char* type;
};
constexpr AddedColumn kAddedColumns[] = {
    // The random reference that ties a carrier's row to its credentials in the secure
    // store, so that an entry can never be read for another carrier after a restore.
    {"pos_deliveries", "credential_ref", "TEXT"},
};

bool columnExists(QSqlDatabase& db, const QString& table, const QString& column) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"));
  q.addBindValue(table);
  q.addBindValue(column);
  return q.exec() && q.next();
}
}  // namespace

DatabaseHelper& DatabaseHelper::instance() {
  if (t_workerHelper) return *t_workerHelper;
  static DatabaseHelper helper;
  return helper;
}

DatabaseHelper::WorkerConnection::WorkerConnection(const QString& directory)
    : helper_(new DatabaseHelper), previous_(t_workerHelper) {
  static std::atomic<int> serial{0};
  helper_->connection_ = QStringLiteral("pos_worker_%1").arg(++serial);
  helper_->shared_ = false;
  helper_->directory_ = directory;
  helper_->driverChecked_ = true;  // the shared connection proved the driver already
  t_workerHelper = helper_;
}

DatabaseHelper::WorkerConnection::~WorkerConnection() {
  helper_->close();
  t_workerHelper = previous_;
  delete helper_;
}

void DatabaseHelper::ensureDriver() {
  if (driverChecked_) return;
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
    throw DatabaseError(QStringLiteral("The SQLite driver of Qt (QSQLITE) is not installed"));
  // Prove once that the driver works before any file is touched.
  {
    QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kProbeConnection);
    probe.setDatabaseName(QStringLiteral(":memory:"));
    const bool ok = probe.open();
    const QString error = probe.lastError().text();
    probe.close();
    probe = QSqlDatabase();
    QSqlDatabase::removeDatabase(kProbeConnection);
    if (!ok) throw DatabaseError(QStringLiteral("SQLite does not work: ") + error);
  }
  driverChecked_ = true;
}

QSqlDatabase DatabaseHelper::database() {
  ensureDriver();
  if (!open_) initDb();
  return QSqlDatabase::database(connection_, false);
}

void DatabaseHelper::close() {
  if (!open_) return;
  if (shared_) SearchIndexes::stopFills();
  statements_.clear();
  handle_ = nullptr;
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
  open_ = false;
  transactionDepth = 0;
  transactionFailed = false;
}

void DatabaseHelper::letWaitingWriterIn() {
  if (!g_sharedWaits.exchange(false)) return;
  // A few of the waiting connection's tries: it has the lock before this thread's next
  // transaction asks for it, which then waits for its commit.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool DatabaseHelper::takeSharedWait() { return g_sharedWaits.exchange(false); }

void DatabaseHelper::setDirectory(const QString& dir) {
  close();
  directory_ = dir;
}

QString DatabaseHelper::databasePath() const {
  const QString dir = directory_.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("databases")) : directory_;
  return QDir(dir).absoluteFilePath(QStringLiteral("app.db"));
}

void DatabaseHelper::initDb() {
  const QString path = databasePath();
  auto fail = [&](const QString& why) {
    {
      QSqlDatabase db = QSqlDatabase::database(connection_, false);
      if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
    throw DatabaseError(QStringLiteral("Cannot open the database %1: %2").arg(path, why));
  };
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) fail(QStringLiteral("the folder cannot be created"));
  // Shop data is for the shop's account only: folder 0700, file 0600 (SQLite gives its
  // journal files the mode of the database file).
  if (!AppPaths::makePrivate(QFileInfo(path).absolutePath(), path)) fail(QStringLiteral("the file cannot be created"));

  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  if (!db.open()) fail(db.lastError().text());
  const QVariant handle = db.driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3* const*>(handle.constData()))
    fail(QStringLiteral("the SQLite driver gives no connection handle"));

  QSqlQuery q(db);
  // Enforced per connection, and only outside a transaction, so it comes first.
  if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) fail(q.lastError().text());
  if (shared_) sqlite3_busy_handler(*static_cast<sqlite3* const*>(handle.constData()), sharedBusyHandler, nullptr);
  // Write-ahead log with a sync at every commit: a committed sale survives a power cut as
  // with the rollback journal, for one sync per commit instead of four plus a journal
  // file made and removed. The log "app.db-wal" belongs to the file: nothing copies
  // "app.db" alone (the backup is a JSON document), and closing the connection folds the
  // log back into the file. A file system without shared memory keeps the old journal.
  q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
  q.exec(QStringLiteral("PRAGMA synchronous = FULL"));
  // Reads straight from the mapped file and a page cache that holds a shop's catalogue:
  // searches scan whole tables, and copying every page from the file costs more than the
  // scan itself. Neither setting changes what is stored.
  q.exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
  q.exec(QStringLiteral("PRAGMA cache_size = -32000"));
  // A replacing insert deletes the old row through the delete triggers too, which keeps
  // the product search index right.
  q.exec(QStringLiteral("PRAGMA recursive_triggers = ON"));
  if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) fail(q.lastError().text());
  const int version = q.value(0).toInt();
  q.finish();
  // A new file gets its schema, lookup indexes and search index in one transaction (one
  // commit, and a failure leaves nothing behind); an older file gets what it lacks.
  if (!db.transaction()) fail(db.lastError().text());
  try {
    if (version == 0) createDb(db);
    for (const QString& sql : lookupIndexStatements()) {
      if (q.exec(sql)) continue;
      // An unusual file may lack an indexed table: its index is left out, the file opens.
      const QString error = q.lastError().text();
      const QString table = indexedTable(sql);
      if (tableExists(db, table)) throw DatabaseError(error);
      qDebug().noquote() << "🟠 index left out, no table " + table;
    }
    q.finish();
    for (const AddedColumn& added : kAddedColumns) {
      const QString table = QLatin1String(added.table);
      const QString column = QLatin1String(added.column);
      if (!tableExists(db, table) || columnExists(db, table, column)) continue;
      if (!q.exec(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3").arg(table, column, QLatin1String(added.type))))
        throw DatabaseError(q.lastError().text());
    }
    // The search indexes follow the shared connection's file; a worker's opening of the
    // same file leaves them to that one.
    if (shared_) SearchIndexes::ensureFilledIndexes(db);
    else productSearchIndex_ = SearchIndexes::productIndexUsable(db);
    if (!db.commit()) throw DatabaseError(db.lastError().text());
  } catch (const DatabaseError& e) {
    q.finish();
    db.rollback();
    fail(e.text());
  }
  handle_ = *static_cast<sqlite3* const*>(handle.constData());
  open_ = true;
  if (shared_) SearchIndexes::startFills();
}

void DatabaseHelper::createDb(QSqlDatabase& db) {
  QSqlQuery q(db);
  for (const QString& sql : schemaStatements())
    if (!q.exec(sql)) throw DatabaseError(q.lastError().text());
  if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion))) throw DatabaseError(q.lastError().text());
}

bool DatabaseHelper::hasProductSearchIndex() const {
  return shared_ ? SearchIndexes::hasProductIndex() : productSearchIndex_;
}

