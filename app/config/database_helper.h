#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "config/sql_statement_cache.h"

// A database that cannot be opened or a statement that fails. Models catch it and turn
// it into their own NotifyBack.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  explicit DatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString text() const { return QString::fromStdString(what()); }
};

// The one connection to the local database "app.db". Opened on first use (with the
// schema created on a new file), shared by every model, closed only by `close()`.
// All work runs on the UI thread, so the "pending opening" of concurrent callers is the
// single synchronous opening inside `database()`. Long writing work (an import, a restore)
// runs on a worker thread with a connection of its own (`WorkerConnection`).
class DatabaseHelper {
 public:
  // The calling thread's connection: a worker's own while a WorkerConnection lives on
  // that thread, else the shared one. The SQL layer asks here, so every model works on
  // the connection of the thread it runs on.
  static DatabaseHelper& instance();

  // A connection of the calling worker thread to the same file as the shared one, used by
  // every model on that thread for the guard's lifetime and closed with it. A connection
  // belongs to the thread that opened it (Qt 6.4). Writers wait for one another (busy
  // timeout) and each transaction takes the write lock when it begins, so neither side
  // fails on a write the other made meanwhile.
  class WorkerConnection {
   public:
    explicit WorkerConnection(const QString& directory);
    ~WorkerConnection();
    WorkerConnection(const WorkerConnection&) = delete;
    WorkerConnection& operator=(const WorkerConnection&) = delete;

   private:
    DatabaseHelper* helper_;
    DatabaseHelper* previous_;
  };
  // How long a connection waits for another one's write to end.
  static constexpr int kBusyTimeoutMs = 10000;

  // For long writing work on a worker, between two of its transactions: when the shared
  // (UI) connection is waiting for the write lock, pauses briefly so that it takes it.
  // The shared connection retries every millisecond while it waits, so a worker that
  // commits in short slices and calls this after each one keeps the window's own writes
  // (a sale) from waiting longer than one slice; without it the worker would take the
  // lock again before the shared connection's next try, until its whole work is done.
  static void letWaitingWriterIn();
  // Whether the shared connection has waited for the write lock since the last call (or
  // the last letWaitingWriterIn); clears the mark. Lets a writer that holds the lock on
  // purpose (tests) commit at the moment the window's own write asks for it.
  static bool takeSharedWait();

  // The open connection; opens it first when needed. Throws DatabaseError when the SQLite
  // driver is missing or the file cannot be opened or created; nothing is remembered then,
  // so the next call tries again.
  QSqlDatabase database();
  // Closes and forgets the connection; does nothing when none is open.
  void close();
  bool isOpen() const { return open_; }

  // The folder of "app.db": "databases" below the process's working folder unless a test
  // chose another. Changing it closes the current connection.
  void setDirectory(const QString& dir);
  QString databasePath() const;

  // The schema statements of a new database, in creation order.
  static const QStringList& schemaStatements();
  // Lookup indexes that change no result, only speed (stock levels by product and
  // variant, sale lines by sale, sales by customer and by period, products by SKU and
  // server id, variants by product).
  // Created at every opening when missing, so files made before them get them too.
  static const QStringList& lookupIndexStatements();
  static constexpr int kSchemaVersion = 1;

  // The trigram index over the products' SKU, name and search slug that narrows keyword
  // searches. Kept in step with `pos_products` by triggers; built when missing. A SQLite
  // without FTS5 simply has none, and searches scan the table.
  static constexpr const char* kProductSearchTable = "pos_products_search";
  // Whether product searches may narrow by "pos_products_search": it is there and holds
  // every product (an older file's is filled on a worker after the opening).
  bool hasProductSearchIndex() const;

  // The prepared statements of the open connection (see sql.h); emptied when it closes.
  SqlStatementCache& statements() { return statements_; }
  // The SQLite handle of the open connection, on which the SQL layer runs its statements
  // (null while closed).
  sqlite3* handle() const { return handle_; }

  // Nesting depth of `SqlTransaction`s on the connection (see sql.h).
  int transactionDepth = 0;
  bool transactionFailed = false;

 private:
  DatabaseHelper() = default;
  void ensureDriver();
  void initDb();
  void createDb(QSqlDatabase& db);

  QString connection_ = QStringLiteral("pos_main");
  bool shared_ = true;  // false for a WorkerConnection's
  bool driverChecked_ = false;
  bool open_ = false;
  bool productSearchIndex_ = false;
  QString directory_;
  SqlStatementCache statements_;
  sqlite3* handle_ = nullptr;
};
