#include "config/database_reader.h"

#include <QPromise>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>

#include "config/database_helper.h"

namespace {
// -1: read-only; else a writer waiting that long for a lock.
NotifyBack readWith(const QString& connection, const QString& path,
                    const std::function<QVariant(QSqlDatabase& db)>& read, int busyTimeoutMs) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
  db.setDatabaseName(path);
  db.setConnectOptions(busyTimeoutMs < 0 ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                         : QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
  if (!db.open()) return NotifyBack::fail(db.lastError().text());
  // The same page reading as the shared connection (see DatabaseHelper).
  QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
  if (busyTimeoutMs >= 0) {
    // As on the shared connection: cascading deletes, the search index's delete trigger
    // on a replacing insert, and a commit that survives a power cut.
    for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA recursive_triggers = ON", "PRAGMA synchronous = FULL"}) {
      QSqlQuery q(db);
      if (!q.exec(QLatin1String(pragma))) {
        const QString error = q.lastError().text();
        q.finish();
        db.close();
        return NotifyBack::fail(error);
      }
    }
  }
  NotifyBack result;
  try {
    result = NotifyBack::ok(QStringLiteral("success"), read(db));
  } catch (const DatabaseError& e) {
    result = NotifyBack::fail(e.text());
  }
  db.close();
  return result;
}

NotifyFuture start(std::function<QVariant(QSqlDatabase& db)> work, int busyTimeoutMs) {
  try {
    DatabaseHelper::instance().database();  // a new file gets its schema first
  } catch (const DatabaseError& e) {
    return readyNotify(NotifyBack::fail(e.text()));
  }
  static std::atomic<int> serial{0};
  const QString connection = QStringLiteral("pos_reader_%1").arg(++serial);
  const QString path = DatabaseHelper::instance().databasePath();
  auto promise = std::make_shared<QPromise<NotifyBack>>();
  NotifyFuture future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, connection, path, work = std::move(work), busyTimeoutMs] {
    const NotifyBack result = readWith(connection, path, work, busyTimeoutMs);
    QSqlDatabase::removeDatabase(connection);
    promise->addResult(result);
    promise->finish();
  });
  return future;
}
}  // namespace

NotifyFuture DatabaseReader::run(std::function<QVariant(QSqlDatabase& db)> read) { return start(std::move(read), -1); }

NotifyFuture DatabaseReader::runWriter(std::function<QVariant(QSqlDatabase& db)> write, int busyTimeoutMs) {
  return start(std::move(write), std::max(0, busyTimeoutMs));
}
