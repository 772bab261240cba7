#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "modules/pos/widgets/key_timing.h"
#include "modules/pos/widgets/text_arrival.h"

class CodeInputField;
class QKeyEvent;
class QLineEdit;
class QWidget;

// A barcode scanner is a keyboard: it types its code into whatever has the keyboard, a
// few milliseconds a key, and ends it with Enter, Tab or nothing. While its screen is
// shown, this reader takes such a code wherever the keyboard is on the screen (the code
// field, a list, a button, the note, a line's quantity, or nowhere at all) and hands it
// to the screen's code field as a scan; the control that had the keyboard keeps it and
// what the person typed there. Which keys make a code is TextArrival's rule.
//
// - The code field takes its keys as they come and follows its own text (it takes a scan
//   when the scan's stretch ends there); an end key that ends a scan there hands the field
//   the scan and is swallowed.
// - For any other control the reader withholds each stretch's keys (one TextArrival):
//   - A text field (the note, a line's quantity) gets the keys of a short run once the
//     run is broken (a slower key, or no key within the scanner's gap and a turn of the
//     event loop, see KeyPauseTimer), so a person's key comes at most that late. When they
//     turn out to be a scan's head, the field is given back the text, cursor and selection
//     it had before them.
//   - Any other control (a list, a button) gets its keys once no scan can follow them.
//   - When the stretch is a scan, its end key, the scanner's longest pause after it (also
//     with the screen hidden meanwhile by a page over it), a click or a key of another
//     kind hands the scan to the code field (takeScan); none of its keys stay in the
//     control and the end key is swallowed. When it is no scan, the same things let its
//     keys in.
// Timers that decide on keys first let in the keys already handed over (KeyPauseTimer); a
// held key's repeats (KeyRepeats) are a person's and reach their control as they come.
// Dialogs and sheets are windows or overlays of their own and keep their keyboard.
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
  struct WithheldKey {
    QPointer<QObject> receiver;
    std::unique_ptr<QKeyEvent> event;
  };
  // A text field's text, cursor and selection before the first of a stretch's keys
  // reached it, and its text after the last.
  struct Head {
    QPointer<QLineEdit> edit;
    QString before;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
    bool modified = false;
    QString after;
  };

  bool isWithholding() const { return !withheld_.empty(); }
  bool inStretch() const { return stretchReceiver_ != nullptr; }
  bool reads(QObject* receiver) const;
  bool keyPress(QWidget* receiver, QKeyEvent* key);
  bool keyRelease(QWidget* receiver, QKeyEvent* key);
  QString codeEndedBy(QWidget* receiver, const KeyMoment& end) const;
  void withhold(QWidget* receiver, QKeyEvent* key);
  // The withheld keys reach their control (a short run, for a text field).
  void letIn();
  // A stretch of keys for `receiver` begins (none: no stretch is under way).
  void startStretch(QWidget* receiver);
  // No more key belongs to the stretch: a scan in it goes to the code field, other keys
  // to their control.
  void endStretch();
  // `code` goes to the code field, and none of its keys stay in another control.
  void takeScan(QString code);
  void replay(std::vector<WithheldKey> keys);
  void focusChanged(QWidget* now);
  void giveKeyboardToField();

  QPointer<QWidget> screen_;
  CodeInputField* field_;
  // The scanner's gap (a short run goes into a text field) and its longest pause (the
  // stretch is over).
  KeyPauseTimer* runTimer_;
  KeyPauseTimer* pauseTimer_;
  KeyRepeats repeats_;
  // The stretch of keys for a control other than the code field: the control, the keys
  // still withheld, how all of them came and what they typed, and what a text field had
  // before the first of them went in.
  QPointer<QWidget> stretchReceiver_;
  std::vector<WithheldKey> withheld_;
  TextArrival stretch_;
  std::optional<Head> head_;
  bool replaying_ = false;
  // The release of the Enter or Tab that ended a scan, swallowed with its press.
  int swallowRelease_ = 0;
};
