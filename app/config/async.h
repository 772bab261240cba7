#pragma once

// One mechanism for asynchronous results in the whole application: an operation that
// waits on the network (or on a child process) returns QFuture<T>, usually
// QFuture<NotifyBack>. Continuations that touch a view model run on the UI thread via
// `.then(contextObject, ...)`. Database work is synchronous on the UI thread's one
// connection, so operations that only touch the database return their value directly.

#include <QFuture>
#include <QPromise>
#include <QtCore/qfuture.h>

#include "config/notify_back.h"

using NotifyFuture = QFuture<NotifyBack>;

// A future that is already finished with the given value.
template <typename T>
QFuture<T> readyFuture(T value) {
  QPromise<T> promise;
  QFuture<T> future = promise.future();
  promise.start();
  promise.addResult(std::move(value));
  promise.finish();
  return future;
}

inline NotifyFuture readyNotify(NotifyBack value) { return readyFuture<NotifyBack>(std::move(value)); }

// Spins the event loop until the future is finished (or the time limit passes) and
// returns its value. For tests, benchmarks and the few call sites that must block.
template <typename T>
T awaitFuture(QFuture<T> future, int timeoutMs = 30000);

#include "config/async_impl.h"
