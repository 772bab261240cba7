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

// Long writing work (a restore) on a worker thread with a read-write connection of its
// own, set up as the shared one (foreign keys, replacing inserts through the delete
// triggers, a sync at every commit). A write of the shared connection in progress is
// waited for up to `busyTimeoutMs` before a statement fails as "database is locked".
// `write` runs its own transaction on the connection it is given; the UI thread's
// connection reads the result from its next statement on, as with any other commit.
NotifyFuture runWriter(std::function<QVariant(QSqlDatabase& db)> write, int busyTimeoutMs = 10000);

}  // namespace DatabaseReader
