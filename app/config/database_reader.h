#pragma once

#include <QSqlDatabase>
#include <QVariant>
#include <functional>

#include "config/async.h"

// Long read-only work (statistics over a whole large catalogue) on a worker thread with a
// connection of its own to the application's database, so the window never waits for it.
// A connection belongs to the thread that opened it; the write-ahead log lets this one
// read what was committed when it starts while the UI thread's connection keeps writing.
namespace DatabaseReader {

// Runs `read` on the global thread pool. The future gives `ok("success", value)`, or a
// failure with the error text when the database cannot be opened or `read` throws
// DatabaseError. `read` uses only the connection it is given.
NotifyFuture run(std::function<QVariant(QSqlDatabase& db)> read);

}  // namespace DatabaseReader
