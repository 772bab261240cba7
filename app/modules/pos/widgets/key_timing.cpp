#include "modules/pos/widgets/key_timing.h"

#include <QInputEvent>
#include <QTimer>

KeyMoment KeyMoment::of(const QInputEvent* event, qint64 handledNow) {
  return KeyMoment{event ? event->timestamp() : 0, handledNow};
}

qint64 KeyMoment::since(const KeyMoment& earlier) const {
  if (stamp == 0 || earlier.stamp == 0) return handled - earlier.handled;
  constexpr quint64 k32 = 0xffffffffULL;
  if (stamp <= k32 && earlier.stamp <= k32) return qint32(quint32(stamp) - quint32(earlier.stamp));
  return qint64(stamp - earlier.stamp);
}

KeyPauseTimer::KeyPauseTimer(int intervalMs, QObject* parent)
    : QObject(parent), timer_(new QTimer(this)), intervalMs_(intervalMs) {
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &KeyPauseTimer::elapsed);
}

void KeyPauseTimer::start() {
  queueTurns_ = 0;
  waited_.start();
  timer_->start(intervalMs_);
}

void KeyPauseTimer::stop() { timer_->stop(); }

bool KeyPauseTimer::isActive() const { return timer_->isActive(); }

void KeyPauseTimer::elapsed() {
  const int expected = queueTurns_ == 0 ? intervalMs_ : kQueueTurnMs;
  if (waited_.elapsed() > expected + kLateMs && queueTurns_ < kMaxQueueTurns) {
    // Late: the input that came meanwhile is read first (its own time tells where it
    // belongs). A new turn of the event loop hands it over before this timer comes back.
    ++queueTurns_;
    waited_.start();
    timer_->start(kQueueTurnMs);
    return;
  }
  Q_EMIT timeout();
}
