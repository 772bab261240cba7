/*
 * Runs a write on DatabaseWriter inside its own transaction, then holds the lock until the shared
 * connection signals through takeSharedWait or the limit passes, and commits. The constructor
 * blocks until the lock is held or the work has ended.
 */
#include "support/held_write.h"

#include <QThread>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>

#include "config/async_impl.h"
#include "config/database_helper.h"
#include "config/database_writer.h"
#include "config/sql.h"

HeldWrite::HeldWrite(std::function<void()> work, int holdLimitMs) {
  auto held = std::make_shared<std::atomic<bool>>(false);
  future_ = DatabaseWriter::run([work = std::move(work), held, holdLimitMs] {
    SqlTransaction transaction;
    work();
    DatabaseHelper::takeSharedWait();  // a mark left from before counts for nothing
    held->store(true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdLimitMs);
    // Polls every 1 ms. With the default 3000 ms limit, the commit comes at most about 3 s after
    // the hold begins.
    while (!DatabaseHelper::takeSharedWait() && std::chrono::steady_clock::now() < until)
      QThread::msleep(1);
    transaction.commit();
    return NotifyBack::ok(QStringLiteral("committed"));
  });
  // The work's own failure ends the wait too; result() then tells it.
  QTRY_VERIFY_WITH_TIMEOUT(held->load() || future_.isFinished(), 10000);
}

HeldWrite::~HeldWrite() {
  // Waiting here keeps the worker's job from running on after the object is gone.
  if (!future_.isFinished()) awaitFuture(future_);
}

NotifyBack HeldWrite::result() { return awaitFuture(future_); }
