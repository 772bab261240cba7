/*
 * Sorts key events, measures the time between keys, tells a held key's repeats from fresh presses
 * and times the pause after typing. `KeyMoment::since` prefers the events' own timestamps.
 * `KeyRepeats` keeps one entry per physical key between its press and release, and the platform
 * decides how a repeat is told apart. `KeyPauseTimer` lets queued events run before it reports the
 * pause.
 */
#include "modules/pos/widgets/key_timing.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace {
// Set by `playAs`; empty means the platform is taken from the running application.
std::optional<KeyRepeats::Platform>& playedPlatform() {
  static std::optional<KeyRepeats::Platform> played;
  return played;
}

// The key itself, whatever it types: the platform's code of it where there is one.
quint32 keyId(const QKeyEvent* key) { return key->nativeScanCode() ? key->nativeScanCode() : quint32(key->key()); }
}  // namespace

bool KeyKinds::isModifierOnly(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

bool KeyKinds::isPlain(const QKeyEvent* key) {
  // Only Shift and keypad modifiers are allowed; any Control, Alt or Meta makes the key a chord.
  return (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

QString KeyKinds::typedText(const QKeyEvent* key) {
  const QString text = key->text();
  // Empty for a chord, for a key with no text, or for control characters such as Enter's carriage
  // return.
  if (!isPlain(key) || text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
    return QString();
  return text;
}

KeyMoment KeyMoment::of(const QInputEvent* event, qint64 handledNow) {
  // A missing event gives stamp 0, which `since` reads as "no time of its own".
  return KeyMoment{event ? event->timestamp() : 0, handledNow};
}

qint64 KeyMoment::since(const KeyMoment& earlier) const {
  // If either moment lacks a stamp, the times at which they were handled are compared instead.
  if (stamp == 0 || earlier.stamp == 0) return handled - earlier.handled;
  constexpr quint64 k32 = 0xffffffffULL;
  // Both stamps fit in 32 bits, so they are subtracted as wrapping counters: 5 after 0xfffffffb
  // gives 10, not a huge negative number.
  if (stamp <= k32 && earlier.stamp <= k32) return qint32(quint32(stamp) - quint32(earlier.stamp));
  return qint64(stamp - earlier.stamp);
}

KeyRepeats::Platform KeyRepeats::platform() {
  if (playedPlatform()) return *playedPlatform();
  return QGuiApplication::platformName() == QLatin1String("xcb") ? Platform::X : Platform::FlagsHeldKeysOnly;
}

void KeyRepeats::playAs(std::optional<Platform> platform) { playedPlatform() = platform; }

bool KeyRepeats::press(const QKeyEvent* key, const KeyMoment& moment) {
  const quint32 id = keyId(key);
  const auto seen = keys_.find(id);
  // Where only held keys are flagged, or the key was not seen pressed, the event's own auto-repeat
  // flag decides.
  if (platform() == Platform::FlagsHeldKeysOnly || seen == keys_.end()) {
    // Also a key held since before the program had the keyboard.
    if (key->isAutoRepeat()) return true;
  } else {
    // On X, a press no later than `kPressedAgainMs` after this key's release also counts as a
    // repeat; `since >= 0` ignores a release stamped after the press.
    const bool pressedAgain = key->isAutoRepeat() || (seen->released && moment.since(*seen->released) >= 0 &&
                                                      moment.since(*seen->released) <= kPressedAgainMs);
    if (pressedAgain && !moment.isScannerPaceAfter(seen->down)) {
      seen->released.reset();
      return true;
    }
  }
  // A fresh press records its moment and drops any earlier release.
  keys_.insert(id, Key{moment, std::nullopt});
  return false;
}

void KeyRepeats::release(const QKeyEvent* key, const KeyMoment& moment) {
  const auto seen = keys_.find(keyId(key));
  if (seen == keys_.end()) return;
  // On X the press after a release may still be the held key's repeat.
  if (platform() == Platform::X) seen->released = moment;
  else if (!key->isAutoRepeat()) keys_.erase(seen);
}

KeyPauseTimer::KeyPauseTimer(int intervalMs, QObject* parent)
    : QObject(parent), timer_(new QTimer(this)), intervalMs_(intervalMs) {
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &KeyPauseTimer::elapsed);
}

void KeyPauseTimer::start() {
  // Each start begins a new pause with no queue turns taken.
  queueTurns_ = 0;
  waited_.start();
  timer_->start(intervalMs_);
}

void KeyPauseTimer::stop() { timer_->stop(); }

bool KeyPauseTimer::isActive() const { return timer_->isActive(); }

// The first expiry does not report the pause: it waits another `kQueueTurnMs` so that events
// already queued run first. A later expiry waits again only if it came more than `kQueueTurnMs +
// kLateMs` after that wait began, which shows the event loop was busy. After `kMaxQueueTurns`
// turns, `timeout` is always emitted.
void KeyPauseTimer::elapsed() {
  const bool due = queueTurns_ == 0;
  const bool lateTurn = !due && waited_.elapsed() > kQueueTurnMs + kLateMs;
  if ((due || lateTurn) && queueTurns_ < kMaxQueueTurns) {
    ++queueTurns_;
    waited_.start();
    timer_->start(kQueueTurnMs);
    return;
  }
  Q_EMIT timeout();
}
