#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// A 1 ms timer on the UI thread. While the thread answers, the timer beats about every
// millisecond; the longest gap between two beats is the longest time the window did not
// answer (input and painting wait just as the timer does).
class Heartbeat : public QObject {
 public:
  Heartbeat();

  // Starts a new measurement.
  void reset();
  // The longest gap since reset(), counting the time since the last beat.
  double longestGapMs() const;

 private:
  void beat();

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 lastNs_ = 0;
  qint64 longestNs_ = 0;
};

// Runs the event loop until `done` holds and at least `minMs` have passed, or until
// `deadlineMs`; true when `done` held. The loop is a real one (deferred deletes, timers
// and posted work run as in the program).
bool runEventsUntil(const std::function<bool()>& done, int minMs, int deadlineMs);
// Runs the event loop for `ms`.
void runEventsFor(int ms);
