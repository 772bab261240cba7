/*
 * Measures how long the event loop is blocked: a 1 ms precise timer calls beat, and the time
 * between two beats is a gap. reset starts a measurement, and longestGapMs reports the largest gap
 * since then. runEventsUntil runs a local event loop, checking a condition every 5 ms, so the
 * heartbeat keeps beating while a measurement waits.
 */
#include "heartbeat.h"

#include <QEventLoop>
#include <cstdio>
#include <ctime>

Heartbeat::Heartbeat() {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(1);
  connect(&timer_, &QTimer::timeout, this, &Heartbeat::beat);
  clock_.start();
  timer_.start();
  reset();
}

void Heartbeat::reset() {
  lastNs_ = clock_.nsecsElapsed();
  longestNs_ = 0;
}

void Heartbeat::beat() {
  const qint64 now = clock_.nsecsElapsed();
  // POS_GAP_LOG=1: every gap over 25 ms on standard error, stamped with its end on the
  // monotonic clock, to find it in a profile taken with `perf record -k CLOCK_MONOTONIC`.
  static const bool logGaps = qEnvironmentVariableIsSet("POS_GAP_LOG");
  if (logGaps && now - lastNs_ > 25'000'000) {
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    std::fprintf(stderr, "GAP end=%ld.%09ld len=%.1fms\n", long(end.tv_sec), long(end.tv_nsec), double(now - lastNs_) / 1e6);
  }
  // For example, beats at 10 ms and 90 ms record an 80 ms gap.
  longestNs_ = std::max(longestNs_, now - lastNs_);
  lastNs_ = now;
}

double Heartbeat::longestGapMs() const {
  // Also counts the time since the last beat, so a block that is still running shows up in the
  // result.
  return double(std::max(longestNs_, clock_.nsecsElapsed() - lastNs_)) / 1e6;
}

bool runEventsUntil(const std::function<bool()>& done, int minMs, int deadlineMs) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  bool held = false;
  QTimer check;
  check.setInterval(5);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    const qint64 elapsed = clock.elapsed();
    // done is not consulted before minMs has passed. The deadline ends the loop only while done is
    // false, and the function returns true only if done held.
    if (elapsed >= minMs && done()) {
      held = true;
      loop.quit();
    } else if (elapsed >= deadlineMs) {
      loop.quit();
    }
  });
  check.start();
  loop.exec();
  return held;
}

void runEventsFor(int ms) {
  // Since done is always true, the loop quits at the first check after ms milliseconds.
  runEventsUntil([] { return true; }, ms, ms);
}
