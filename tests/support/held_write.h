#pragma once

// A worker's write that keeps the write lock while the window checks a rule: the worker
// begins its transaction (BEGIN IMMEDIATE, as every SqlTransaction does), runs `work` on
// its own connection and commits only once the shared connection asks for the lock, or
// after `holdLimitMs` when nothing asks. A rule read on the UI thread before its own
// transaction sees the rows from before the worker's write; a rule read inside the
// transaction sees the worker's commit. The constructor returns once the lock is held.

#include <functional>

#include "config/async.h"

class HeldWrite {
 public:
  explicit HeldWrite(std::function<void()> work, int holdLimitMs = 3000);
  ~HeldWrite();
  HeldWrite(const HeldWrite&) = delete;
  HeldWrite& operator=(const HeldWrite&) = delete;

  // Waits for the worker's commit (spinning the event loop) and gives its result.
  NotifyBack result();

 private:
  NotifyFuture future_;
};
