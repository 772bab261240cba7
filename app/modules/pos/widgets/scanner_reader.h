#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "modules/pos/widgets/key_timing.h"
#include "modules/pos/widgets/text_arrival.h"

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
// decides (KeyPauseTimer). A held key's repeats (KeyRepeats) are a person's: they reach
// their control as they come.
//
// Which keys make a code is TextArrival's rule. The code field takes its keys as they
// come and follows its own text; an Enter or Tab that closes a scan there hands the field
// the code its text holds. Keys for any other control are held while they may still be a
// scanner's run and reach their control once the run is broken (a slower key, another
// key, a repeat, a click, or no key within the scanner's gap): a person's key comes at
// most that gap late and in its order, a scanner's code never arrives there. The ending
// key of a scan is swallowed, so the keyboard stays where it was. Dialogs and sheets are
// windows or overlays of their own and keep their keyboard.
//
// The reader also keeps the keyboard in the code field when the screen is shown (not when
// the window system shows it again, as after a restore) and when the keyboard falls out
// of every control of the screen onto the frames around it. A tap that no control takes
// (a button, a link, a list, an empty part) leaves the keyboard where it is on the screen.
class ScannerReader : public QObject {
  Q_OBJECT
 public:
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
  bool isRunning() const { return burstReceiver_ != nullptr; }
  bool reads(QObject* receiver) const;
  bool keyPress(QWidget* receiver, QKeyEvent* key);
  bool keyRelease(QWidget* receiver, QKeyEvent* key);
  QString codeEndedBy(QWidget* receiver, const KeyMoment& end) const;
  void hold(QWidget* receiver, QKeyEvent* key);
  void endBurst();
  void focusChanged(QWidget* now);
  void giveKeyboardToField();

  QPointer<QWidget> screen_;
  CodeInputField* field_;
  KeyPauseTimer* gapTimer_;
  KeyRepeats repeats_;
  // The keys held back from a control other than the code field while they may be a
  // scanner's run: the control, the keys, the text they type and how it came.
  QPointer<QWidget> burstReceiver_;
  std::vector<HeldKey> held_;
  QString burstText_;
  TextArrival burst_;
  bool replaying_ = false;
  // The release of the Enter or Tab that ended a scan, swallowed with its press.
  int swallowRelease_ = 0;
};
