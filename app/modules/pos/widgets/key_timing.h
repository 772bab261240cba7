#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QtGlobal>

class QInputEvent;
class QTimer;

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
};

// A one-shot timer that decides on the keys seen so far: a scanner's burst has ended, the
// typing has paused. When it times out late, the program was busy, and keys that came
// meanwhile may still wait in the queue with their own, earlier times: it then looks
// again a moment later, once they have had their turn (a key that comes restarts it
// through its owner), and only then reports the time-out.
class KeyPauseTimer : public QObject {
  Q_OBJECT
 public:
  // How late a time-out may come before queued keys are waited for, and how long that wait is.
  static constexpr int kLateMs = 10;
  static constexpr int kQueueTurnMs = 5;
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
