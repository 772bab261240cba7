#include "config/database_reader.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPromise>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>

#include "config/database_helper.h"

namespace {
// Opens (or reopens on another file) the read-only connection `connection` of this thread.
std::optional<NotifyBack> openReader(QSqlDatabase& db, const QString& connection, const QString& path) {
  if (db.isOpen() && db.databaseName() == path) return std::nullopt;
  if (!db.isValid()) db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
  db.close();
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  if (!db.open()) return NotifyBack::fail(db.lastError().text());
  // The same page reading and page cache as the shared connection (see DatabaseHelper):
  // pages still in the write-ahead log are read through the cache, not the mapping.
  QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
  QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -32000"));
  return std::nullopt;
}

NotifyBack readOn(QSqlDatabase& db, const std::function<QVariant(QSqlDatabase& db)>& read) {
  try {
    return NotifyBack::ok(QStringLiteral("success"), read(db));
  } catch (const DatabaseError& e) {
    return NotifyBack::fail(e.text());
  } catch (const std::exception& e) {
    // Nothing may leave a worker thread: a row that does not read fails the read too.
    return NotifyBack::fail(QString::fromUtf8(e.what()));
  }
}

NotifyBack readWith(const QString& connection, const QString& path,
                    const std::function<QVariant(QSqlDatabase& db)>& read) {
  QSqlDatabase db;
  if (auto failed = openReader(db, connection, path)) return *failed;
  const NotifyBack result = readOn(db, read);
  db.close();
  return result;
}

// The database helper's file, with its schema made first on a new file.
std::optional<QString> readerPath(NotifyBack& failure) {
  try {
    DatabaseHelper::instance().database();
  } catch (const DatabaseError& e) {
    failure = NotifyBack::fail(e.text());
    return std::nullopt;
  }
  return DatabaseHelper::instance().databasePath();
}
// The threads of readers, also of readers already destroyed whose thread is still closing
// its connection. The application waits for them as it ends: Qt's SQL layer tears down its
// connections at exit, and a reader thread still closing one then corrupts the heap.
QMutex readerThreadsMutex;
QList<QThread*> readerThreads;

void waitForReaderThreads() {
  QList<QThread*> threads;
  {
    QMutexLocker lock(&readerThreadsMutex);
    threads = readerThreads;
  }
  // Each one was told to quit when its reader went; a thread of a reader still alive is
  // told now. Their objects are deleted only through this (the main) thread's events, so
  // none goes away while waited for.
  for (QThread* thread : threads) {
    thread->quit();
    thread->wait();
  }
}

void registerReaderThread(QThread* thread, const QString& connection) {
  static const bool routineAdded = [] {
    qAddPostRoutine(waitForReaderThreads);
    return true;
  }();
  Q_UNUSED(routineAdded);
  QMutexLocker lock(&readerThreadsMutex);
  readerThreads.append(thread);
  // Emitted on the ending thread itself, the owner of the connection.
  QObject::connect(thread, &QThread::finished, thread, [thread, connection] {
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    QMutexLocker lock(&readerThreadsMutex);
    readerThreads.removeOne(thread);
  }, Qt::DirectConnection);
}
}  // namespace

static std::atomic<int> readerSerial{0};

NotifyFuture DatabaseReader::run(std::function<QVariant(QSqlDatabase& db)> read) {
  NotifyBack failure;
  const std::optional<QString> found = readerPath(failure);
  if (!found) return readyNotify(failure);
  const QString path = *found;
  const QString connection = QStringLiteral("pos_reader_%1").arg(++readerSerial);
  auto promise = std::make_shared<QPromise<NotifyBack>>();
  NotifyFuture future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, home = Async::ResultHome(), connection, path, read = std::move(read)] {
    const NotifyBack result = readWith(connection, path, read);
    QSqlDatabase::removeDatabase(connection);
    home.finish(promise, result);
  });
  return future;
}

DatabaseReaderThread::DatabaseReaderThread(QObject* parent)
    : QObject(parent), worker_(new QObject), connection_(QStringLiteral("pos_reader_%1").arg(++readerSerial)) {
  auto* thread = new QThread;
  thread->setObjectName(QStringLiteral("DatabaseReaderThread"));
  worker_->moveToThread(thread);
  connect(thread, &QThread::finished, worker_, &QObject::deleteLater);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  registerReaderThread(thread, connection_);
  thread->start();
}

DatabaseReaderThread::~DatabaseReaderThread() {
  stopped_->store(true);
  // The thread closes its connection as it ends.
  QMetaObject::invokeMethod(worker_, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
}

NotifyFuture DatabaseReaderThread::run(std::function<QVariant(QSqlDatabase& db)> read) {
  NotifyBack failure;
  const std::optional<QString> path = readerPath(failure);
  if (!path) return readyNotify(failure);
  auto promise = std::make_shared<QPromise<NotifyBack>>();
  NotifyFuture future = promise->future();
  promise->start();
  QMetaObject::invokeMethod(worker_, [promise, home = Async::ResultHome(), stopped = stopped_, connection = connection_,
                                      path = *path, read = std::move(read)] {
    if (stopped->load()) return;  // the promise cancels its future as it goes
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    const std::optional<NotifyBack> failed = openReader(db, connection, path);
    home.finish(promise, failed ? *failed : readOn(db, read));
  }, Qt::QueuedConnection);
  return future;
}

QList<QVariantMap> DatabaseReader::select(QSqlDatabase& db, const QString& sql, const QVariantList& args) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.prepare(sql)) throw DatabaseError(query.lastError().text());
  for (const QVariant& value : args) query.addBindValue(value);
  if (!query.exec()) throw DatabaseError(query.lastError().text());
  QList<QVariantMap> rows;
  const QSqlRecord shape = query.record();
  while (query.next()) {
    QVariantMap row;
    for (int i = 0; i < shape.count(); ++i) row.insert(shape.fieldName(i), query.value(i));
    rows.append(std::move(row));
  }
  if (query.lastError().isValid()) throw DatabaseError(query.lastError().text());
  return rows;
}
