#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <optional>

class QInputEvent;
class QKeyEvent;
class QTimer;

// What a key is to a text field, as a scanner's keys and a person's are read.
namespace KeyKinds {
// Shift, Control and the other modifiers alone, and the lock keys: they type nothing and
// change no text (a scanner's capitals come with Shift around them).
bool isModifierOnly(const QKeyEvent* key);
// No command modifier (Control, Alt, Meta) is held; a scanner types with Shift for
// capitals and may send the keypad's digits.
bool isPlain(const QKeyEvent* key);
// The text a plain key types: its text when all of it is printable, else empty (Enter,
// Tab, Backspace, an arrow, a shortcut).
QString typedText(const QKeyEvent* key);
}  // namespace KeyKinds

// The pace of a barcode scanner's keys; what they make of a text is TextArrival's rule.
struct ScannerPace {
  // Keys closer than this come at a scanner's pace.
  static constexpr int kGapMs = 35;
  // A scan has at least this many keys in a row at that pace.
  static constexpr int kMinKeys = 4;
  // The longest a scanner pauses inside a code or before its end key.
  static constexpr int kMaxPauseMs = 200;
};

// When a key came. The window system stamps each key with its own time
// (QKeyEvent::timestamp(), milliseconds on the server's clock), and that time stays true
// however late the program handles the key: keys that waited in the queue while the
// program was busy keep the gaps they were typed with. A key without a stamp (a platform
// that sets none, an event made inside the program, an input method's word) is timed by
// the moment it is handled, on the owner's clock.
struct KeyMoment {
  quint64 stamp = 0;    // the window system's time; 0 when it gave none
  qint64 handled = 0;  // the owner's clock when the key was handled

  static KeyMoment of(const QInputEvent* event, qint64 handledNow);
  static KeyMoment at(qint64 handledNow) { return KeyMoment{0, handledNow}; }

  // Milliseconds from `earlier` to this key: by the stamps when both have one, else by
  // the handling clock. The X server's time is 32 bits wide and wraps after 49 days, so
  // stamps that fit 32 bits are subtracted modulo 2^32.
  qint64 since(const KeyMoment& earlier) const;
  // This key came at a scanner's pace after `earlier`. A gap below zero (a clock that
  // stepped back, or two clocks compared) tells nothing of the pace, so it is a pause.
  bool isScannerPaceAfter(const KeyMoment& earlier) const {
    const qint64 gap = since(earlier);
    return gap >= 0 && gap < ScannerPace::kGapMs;
  }
  // This key may still be a scan's after `earlier`: no longer after it than a scanner
  // pauses inside a code (a gap below zero is a longer pause).
  bool isWithinScanPauseAfter(const KeyMoment& earlier) const {
    const qint64 gap = since(earlier);
    return gap >= 0 && gap <= ScannerPace::kMaxPauseMs;
  }
};

// Which presses are a held key's repeats. Every platform flags a repeat
// (QKeyEvent::isAutoRepeat()), but on X the flag is neither sure nor enough:
// - The X server sends a held key's repeat as a release and a press in one millisecond,
//   each stamped with its own time, the first after the desktop's repeat delay (100 ms is
//   the shortest a desktop offers). Qt flags such a press only when it is already in its
//   queue as Qt reads the release (within 10 ms of it), and it often is not yet.
// - A scanner's doubled character ("00") comes the same way: released and pressed again
//   within a few milliseconds, and Qt flags it too.
// So on X a press that comes within 10 ms of its key's release (flagged or not) is a
// repeat when its key first went down longer than a scanner's gap before, and otherwise
// a new press: the doubled character. Elsewhere only a held key's repeats are flagged,
// and their times may tell nothing (Qt's Wayland client repeats the key itself and stamps
// every repeat with the time of the press; Qt's Windows layer gives no time): a flagged
// press is a repeat. The time a key went down is kept while it repeats.
class KeyRepeats {
 public:
  enum class Platform {
    X,                  // Qt on X
    FlagsHeldKeysOnly,  // Wayland, Windows, macOS and the rest
  };
  // The platform the program runs on, or the one whose keys a test plays offscreen.
  static Platform platform();
  static void playAs(std::optional<Platform> platform);

  // How long after its release Qt on X takes a press of the same key for a repeat.
  static constexpr int kPressedAgainMs = 10;

  // A press: true when it is a repeat of a key held down since an earlier press.
  bool press(const QKeyEvent* key, const KeyMoment& moment);
  void release(const QKeyEvent* key, const KeyMoment& moment);

 private:
  struct Key {
    KeyMoment down;                     // its first press
    std::optional<KeyMoment> released;  // a release since, on X
  };
  // The keys seen going down, by their native code.
  QHash<quint32, Key> keys_;
};

// A one-shot timer that decides on the keys read so far: a scanner's run has broken off,
// its longest pause has passed, the typing has paused. When it falls due, keys typed
// before that may not have been read yet: the program was busy, or the event loop came
// to the timer before the input in the same turn. So it first gives the loop a turn
// (kQueueTurnMs) to read the keys the window system has handed over by then (a key that
// comes restarts it through its owner), another while those turns come late because the
// program is still busy, and reports the time-out only after a turn without a key. A key
// the window system hands over later than that is read after the time-out.
class KeyPauseTimer : public QObject {
  Q_OBJECT
 public:
  // A turn of the event loop for waiting input, how late it may come before another one
  // is given, and how many at most.
  static constexpr int kQueueTurnMs = 5;
  static constexpr int kLateMs = 10;
  static constexpr int kMaxQueueTurns = 3;

  KeyPauseTimer(int intervalMs, QObject* parent);

  void start();
  void stop();
  bool isActive() const;

 Q_SIGNALS:
  void timeout();

 private:
  void elapsed();

  QTimer* timer_;
  int intervalMs_;
  QElapsedTimer waited_;
  int queueTurns_ = 0;
};
