#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class CodeInputField;
class QKeyEvent;
class QTimer;
class QWidget;

// A barcode scanner is a keyboard: it types its code into whatever has the keyboard, a
// few milliseconds a key, and mostly ends it with Enter. While its screen is shown, this
// reader takes such a code wherever the keyboard is on the screen (the code field, a list,
// a button, the note, a line's quantity, or nowhere at all) and hands it to the screen's
// code field as a scan; the control that had the keyboard is left as it was.
//
// A scan is a burst of at least CodeInputField::kMinScanLength printable keys, each one
// press (not a key repeat) less than CodeInputField::kScannerGapMs after the one before
// on the field's clock, ended by Enter as fast. Keys for any control but the code field
// are held while they may still be such a burst and reach their control once the burst
// is broken (a slower key, another key, or no key within the gap): a person's key comes
// at most that gap late and in its order, a scanner's never arrives. The code field takes
// its keys as they come (it reads its own scans), so a burst typed behind a half-typed
// search is only replaced by its code at the Enter. Dialogs are windows of their own and
// keep their keyboard.
//
// The reader also keeps the keyboard in the code field: when the screen is shown, and
// when the keyboard falls out of every control of the screen onto the frames around it.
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
  bool reads(QObject* receiver) const;
  bool keyPress(QWidget* receiver, QKeyEvent* key);
  bool keyRelease(QWidget* receiver, QKeyEvent* key);
  void hold(QWidget* receiver, QKeyEvent* key);
  void endBurst();
  void focusChanged(QWidget* now);
  void giveKeyboardToField();

  QPointer<QWidget> screen_;
  CodeInputField* field_;
  QTimer* gapTimer_;
  std::vector<HeldKey> held_;
  QString burst_;
  QPointer<QWidget> burstReceiver_;
  qint64 lastKey_ = 0;
  bool replaying_ = false;
  bool swallowEnterRelease_ = false;
};
