#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "modules/pos/widgets/key_timing.h"

class CodeInputField;
class QKeyEvent;
class QWidget;

// A barcode scanner is a keyboard: it types its code into whatever has the keyboard, a
// few milliseconds a key, and ends it with Enter or Tab. While its screen is shown, this
// reader takes such a code wherever the keyboard is on the screen (the code field, a list,
// a button, the note, a line's quantity, or nowhere at all) and hands it to the screen's
// code field as a scan; the control that had the keyboard is left as it was.
//
// Time is the keys' own: the gap between two keys is read from the window system's stamps
// (KeyMoment), so keys that waited in the queue while the program was busy keep the pace
// they were typed at, and the timer that ends a burst lets waiting keys in before it
// decides (KeyPauseTimer).
//
// A scan is a burst of at least CodeInputField::kMinScanLength printable keys, each a new
// press less than CodeInputField::kScannerGapMs after the one before, ended by Enter or
// Tab as fast; the ending key is swallowed, so the keyboard stays where it was. A press
// the platform flags as a key repeat is one only when its key went down at least
// kFirstRepeatMs before and has only repeated since: a scanner's doubled character
// ("00") comes in the same millisecond as the release before it, which Qt on X takes for
// a repeat. Keys for any control but the code field are held while they may still be
// such a burst and reach their control once the burst is broken (a slower key, another
// key, a click, or no key within the gap): a person's key comes at most that gap late
// and in its order, a scanner's never arrives. The code field takes its keys as they come
// (it reads its own scans): at the end of a burst it is handed its whole text when all of
// it came at a scanner's pace, and else the burst, which then replaces the half-typed
// search before it. Dialogs and sheets are windows or overlays of their own and keep
// their keyboard.
//
// The reader also keeps the keyboard in the code field when the screen is shown (not when
// the window system shows it again, as after a restore) and when the keyboard falls out
// of every control of the screen onto the frames around it. A tap that no control takes
// (a button, a link, a list, an empty part) leaves the keyboard where it is on the screen.
class ScannerReader : public QObject {
  Q_OBJECT
 public:
  // No desktop repeats a held key sooner than this after its press.
  static constexpr int kFirstRepeatMs = 150;

  // Lives as long as `field`, its parent.
  ScannerReader(QWidget* screen, CodeInputField* field);
  ~ScannerReader() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct HeldKey {
    QPointer<QObject> receiver;
    std::unique_ptr<QKeyEvent> event;
  };

  bool isHolding() const { return !held_.empty(); }
  bool reads(QObject* receiver) const;
  bool keyPress(QWidget* receiver, QKeyEvent* key);
  bool keyRelease(QWidget* receiver, QKeyEvent* key);
  bool isRepeat(const QKeyEvent* key, const KeyMoment& moment);
  QString scannedCode(QWidget* receiver) const;
  void hold(QWidget* receiver, QKeyEvent* key);
  void endBurst();
  void focusChanged(QWidget* now);
  void giveKeyboardToField();

  QPointer<QWidget> screen_;
  CodeInputField* field_;
  KeyPauseTimer* gapTimer_;
  std::vector<HeldKey> held_;
  QString burst_;
  QPointer<QWidget> burstReceiver_;
  KeyMoment lastKey_;
  // When each key now down first went down (by its native code).
  QHash<quint32, KeyMoment> downSince_;
  bool replaying_ = false;
  // The release of the Enter or Tab that ended a scan, swallowed with its press.
  int swallowRelease_ = 0;
};
