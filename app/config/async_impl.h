/*
 * Waits for a future by running a local event loop, which the future's watcher or a single-shot
 * timer of timeoutMs quits.
 */
#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>

template <typename T>
T awaitFuture(QFuture<T> future, int timeoutMs) {
  if (!future.isFinished()) {
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) loop.exec();
  }
  /* A timeout, a cancel or no result gives a default-constructed T. */
  if (!future.isFinished() || future.isCanceled() || future.resultCount() == 0) return T{};
  return future.result();
}
