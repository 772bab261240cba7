#include "config/database_reader.h"

#include <QPromise>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "config/database_helper.h"

namespace {
NotifyBack readWith(const QString& connection, const QString& path,
                    const std::function<QVariant(QSqlDatabase& db)>& read) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  if (!db.open()) return NotifyBack::fail(db.lastError().text());
  // The same page reading as the shared connection (see DatabaseHelper).
  QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
  NotifyBack result;
  try {
    result = NotifyBack::ok(QStringLiteral("success"), read(db));
  } catch (const DatabaseError& e) {
    result = NotifyBack::fail(e.text());
  } catch (const std::exception& e) {
    // Nothing may leave a pool thread: a row that does not read fails the read too.
    result = NotifyBack::fail(QString::fromUtf8(e.what()));
  }
  db.close();
  return result;
}
}  // namespace

NotifyFuture DatabaseReader::run(std::function<QVariant(QSqlDatabase& db)> read) {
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
  QThreadPool::globalInstance()->start([promise, connection, path, read = std::move(read)] {
    const NotifyBack result = readWith(connection, path, read);
    QSqlDatabase::removeDatabase(connection);
    promise->addResult(result);
    promise->finish();
  });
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
