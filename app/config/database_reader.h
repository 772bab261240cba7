#pragma once

#include <QSqlDatabase>
#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "config/async.h"

// Long read-only work (statistics over a whole large catalogue) on a worker thread with a
// connection of its own to the application's database, so the window never waits for it.
// A connection belongs to the thread that opened it; the write-ahead log lets this one
// read what was committed when it starts while the UI thread's connection keeps writing.
namespace DatabaseReader {

// Runs `read` on the global thread pool. The future gives `ok("success", value)`, or a
// failure with the error text when the database cannot be opened or `read` throws. `read` uses only the connection it is given.
NotifyFuture run(std::function<QVariant(QSqlDatabase& db)> read);

// Inside `read`: every row of a statement on that connection as column -> value maps,
// with the values as the shared connection's SQL layer gives them (integers as qint64,
// NULL as a null QString). Throws DatabaseError when the statement fails.
QList<QVariantMap> select(QSqlDatabase& db, const QString& sql, const QVariantList& args = {});

}  // namespace DatabaseReader
