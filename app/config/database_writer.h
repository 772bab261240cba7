#pragma once

#include <functional>

#include "config/async.h"

// Long writing work (an invoice import, a restore) on a worker thread with a connection of
// its own to the application's database, so the window never waits for it. Every model that
// `work` calls runs on that connection (DatabaseHelper::WorkerConnection); the work keeps
// its own transactions, as it would on the UI thread.
namespace DatabaseWriter {

// Runs `work` on the global thread pool. The future gives its result, or a failure with
// the error text when the database cannot be opened or `work` throws. `work` must not
// touch objects of the UI thread; it reports through its own queued calls.
NotifyFuture run(std::function<NotifyBack()> work);

}  // namespace DatabaseWriter
