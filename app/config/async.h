#pragma once

// One mechanism for asynchronous results in the whole application: an operation that
// waits on the network (or on a child process) returns QFuture<T>, usually
// QFuture<NotifyBack>. Continuations that touch a view model run on the UI thread via
// `.then(contextObject, ...)`. Short database work is synchronous on the UI thread's
// connection and returns its value directly; long reads and writes run on workers
// (DatabaseReader, DatabaseWriter) and, like `Async::runInPool`, hand their result back
// to the UI thread.

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <QtCore/qfuture.h>
#include <exception>
#include <memory>
#include <type_traits>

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

namespace Async {

// Where a worker's result is handed over: captured on the thread that asks for the work,
// used on the worker. Asked from the UI thread, the result is finished on the UI thread.
// Qt 6.4's `.then(context, ...)` checks its context on the thread that finishes the
// future: a worker finishing just as the UI thread deletes that context (a screen closed
// while its read runs) would post to a freed object. Finished on the UI thread, the
// context is checked where it lives, and a context already gone is skipped.
class ResultHome {
 public:
  ResultHome() {
    const QCoreApplication* app = QCoreApplication::instance();
    toUi_ = app && QThread::currentThread() == app->thread();
  }

  template <typename T>
  void finish(const std::shared_ptr<QPromise<T>>& promise, T value) const {
    hand([promise, value = std::move(value)]() mutable {
      promise->addResult(std::move(value));
      promise->finish();
    });
  }
  void finish(const std::shared_ptr<QPromise<void>>& promise) const {
    hand([promise] { promise->finish(); });
  }
  template <typename T>
  void fail(const std::shared_ptr<QPromise<T>>& promise, std::exception_ptr error) const {
    hand([promise, error] {
      promise->setException(error);
      promise->finish();
    });
  }

 private:
  template <typename Done>
  void hand(Done done) const {
    // Asked from another thread, or the application is gone: finished where the work ran.
    // A promise left unfinished (the call refused at exit) cancels its future as it goes.
    QCoreApplication* app = toUi_ ? QCoreApplication::instance() : nullptr;
    if (!app) return done();
    QMetaObject::invokeMethod(app, std::move(done), Qt::QueuedConnection);
  }

  bool toUi_ = false;
};

// `fn` on the shared thread pool; its result arrives as `ResultHome` says. The one way
// the application runs plain work (no database) off the UI thread.
template <typename F>
auto runInPool(F fn) -> QFuture<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  auto promise = std::make_shared<QPromise<R>>();
  QFuture<R> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, home = ResultHome(), fn = std::move(fn)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        home.finish(promise);
      } else {
        home.finish(promise, fn());
      }
    } catch (...) {
      // Given to the caller as the future's exception, as a thread would not be.
      home.fail(promise, std::current_exception());
    }
  });
  return future;
}

}  // namespace Async

// Spins the event loop until the future is finished (or the time limit passes) and
// returns its value. For tests, benchmarks and the few call sites that must block.
template <typename T>
T awaitFuture(QFuture<T> future, int timeoutMs = 30000);

#include "config/async_impl.h"
