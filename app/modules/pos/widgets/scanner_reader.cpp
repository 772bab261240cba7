#include "modules/pos/widgets/scanner_reader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "modules/pos/widgets/code_input_field.h"

namespace {
bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Shift comes and goes around a scanner's capitals: such keys neither break a burst nor
// belong to it.
bool isModifierOnly(const QKeyEvent* key) {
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

// A scanner types with Shift for capitals and may send the digits of the keypad.
Qt::KeyboardModifiers commandModifiers(const QKeyEvent* key) {
  return key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
}

// The key itself, whatever it types: the platform's code of it where there is one.
quint32 keyId(const QKeyEvent* key) { return key->nativeScanCode() ? key->nativeScanCode() : quint32(key->key()); }
}  // namespace

ScannerReader::ScannerReader(QWidget* screen, CodeInputField* field)
    : QObject(field), screen_(screen), field_(field), gapTimer_(new KeyPauseTimer(CodeInputField::kScannerGapMs, this)) {
  connect(gapTimer_, &KeyPauseTimer::timeout, this, &ScannerReader::endBurst);
  // A screen being taken down still moves the keyboard on its way out (a sheet of it
  // closing hands it back): from then on it is no screen to read or to keep.
  connect(screen, &QObject::destroyed, this, [this] { screen_.clear(); });
  qApp->installEventFilter(this);
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
  // Made while its screen is already up (the till makes its field once the settings are
  // read): the field takes the keyboard now, as it would when the screen comes.
  if (screen->isVisible()) giveKeyboardToField();
}

ScannerReader::~ScannerReader() { qApp->removeEventFilter(this); }

bool ScannerReader::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // Application filters see a key once for the window and once per widget it travels
      // up through; only its widgets count, and a key let through travels on unread.
      if (replaying_ || !watched->isWidgetType() || !reads(watched)) break;
      auto* receiver = static_cast<QWidget*>(watched);
      auto* key = static_cast<QKeyEvent*>(event);
      return event->type() == QEvent::KeyPress ? keyPress(receiver, key) : keyRelease(receiver, key);
    }
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
      // A scanner neither clicks nor writes through an input method: a click, or a word
      // an input method commits (its keys never come here), ends the keys before it,
      // which reach their control first.
      if (!replaying_ && (isHolding() || !burst_.isEmpty())) endBurst();
      break;
    case QEvent::Show:
      // The screen comes (its tab, the page over it closed), or the field comes onto it.
      // The window system showing them again (the window restored from the task bar)
      // is no such coming: the keyboard stays where the cashier left it.
      if ((watched == screen_ || watched == field_) && !event->spontaneous()) giveKeyboardToField();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool ScannerReader::reads(QObject* receiver) const {
  // A hidden field is an older one on its way out, or its screen is not the one shown.
  if (!screen_ || !field_->isVisible()) return false;
  auto* widget = static_cast<QWidget*>(receiver);
  if (widget->window() != screen_->window()) return false;
  // The frames around the screen hold the keys that went nowhere; a sheet laid over the
  // window is neither those frames nor the screen.
  return widget == screen_ || screen_->isAncestorOf(widget) || widget->isAncestorOf(screen_);
}

bool ScannerReader::keyPress(QWidget* receiver, QKeyEvent* key) {
  if (isModifierOnly(key)) {
    // In its order behind the keys held before it.
    if (!isHolding()) return false;
    hold(receiver, key);
    return true;
  }
  const KeyMoment moment = KeyMoment::of(key, field_->clockNow());
  const bool plain = commandModifiers(key) == Qt::NoModifier;
  const bool ender = plain && (isEnter(key) || key->key() == Qt::Key_Tab);
  const QString text = key->text();
  const bool printable = !ender && plain && !text.isEmpty() &&
                         std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
  if (isRepeat(key, moment) || (!printable && !ender)) {
    endBurst();
    return false;
  }
  const bool inBurst =
      !burst_.isEmpty() && receiver == burstReceiver_ && moment.since(lastKey_) < CodeInputField::kScannerGapMs;
  if (ender) {
    const QString code = inBurst ? scannedCode(receiver) : QString();
    if (!code.isEmpty()) {
      held_.clear();
      gapTimer_->stop();
      burst_.clear();
      burstReceiver_.clear();
      swallowRelease_ = key->key();
      field_->takeScan(code);
      return true;
    }
    endBurst();
    return false;
  }
  if (!inBurst) {
    endBurst();
    burstReceiver_ = receiver;
  }
  burst_ += text;
  lastKey_ = moment;
  // The code field reads its own keys as they come: a scan without an ending key is its to tell.
  if (receiver == field_->controller()) return false;
  hold(receiver, key);
  gapTimer_->start();
  return true;
}

bool ScannerReader::keyRelease(QWidget* receiver, QKeyEvent* key) {
  if (!key->isAutoRepeat()) downSince_.remove(keyId(key));
  if (swallowRelease_ != 0 && key->key() == swallowRelease_) {
    swallowRelease_ = 0;
    return true;
  }
  if (held_.empty()) return false;
  // Behind the presses it follows: a button pressed by a held Space is released after it.
  hold(receiver, key);
  return true;
}

bool ScannerReader::isRepeat(const QKeyEvent* key, const KeyMoment& moment) {
  const quint32 id = keyId(key);
  const auto down = downSince_.constFind(id);
  if (key->isAutoRepeat() && down != downSince_.constEnd() && moment.since(*down) >= kFirstRepeatMs) return true;
  // A new press, also one the platform took for a repeat because it came in the same
  // millisecond as the release of the same key (a scanner's "00").
  downSince_.insert(id, moment);
  return false;
}

QString ScannerReader::scannedCode(QWidget* receiver) const {
  if (receiver == field_->controller()) {
    // All of the field's text came at a scanner's pace, or its start did before a pause
    // (a scanner's hiccup): it is the code, whole. Never a tail of it, which may well be
    // another product's code.
    const QString text = field_->controller()->text();
    const bool scanned = field_->textIsScanned() || field_->startWasScanned();
    if (scanned && text.size() >= CodeInputField::kMinScanLength && !text.trimmed().isEmpty()) return text;
    // A person typed the start (a half-typed search): the burst behind it is the code,
    // while the field still ends with it (it has not been emptied or written from code since).
    if (!text.endsWith(burst_)) return QString();
  }
  if (burst_.size() < CodeInputField::kMinScanLength || burst_.trimmed().isEmpty()) return QString();
  return burst_;
}

void ScannerReader::hold(QWidget* receiver, QKeyEvent* key) {
  held_.push_back(HeldKey{receiver, std::unique_ptr<QKeyEvent>(key->clone())});
}

void ScannerReader::endBurst() {
  gapTimer_->stop();
  burst_.clear();
  burstReceiver_.clear();
  if (held_.empty()) return;
  std::vector<HeldKey> keys = std::move(held_);
  held_.clear();
  // A key may do anything (a held Space presses a button that leaves the screen).
  QPointer<ScannerReader> self(this);
  replaying_ = true;
  for (HeldKey& held : keys) {
    if (held.receiver) QCoreApplication::sendEvent(held.receiver, held.event.get());
    if (!self) return;
  }
  replaying_ = false;
}

void ScannerReader::focusChanged(QWidget* now) {
  if (!screen_ || !field_->isVisible()) return;
  if (!now) {
    // The focused widget went away inside the active window: nothing has the keys.
    if (screen_->window()->isActiveWindow()) giveKeyboardToField();
    return;
  }
  if (now->window() != screen_->window()) return;
  if (screen_->isAncestorOf(now)) {
    // A click that no control takes goes up to the screen, which hands it to its focus
    // proxy: the control that has the keyboard keeps it.
    screen_->setFocusProxy(now);
    return;
  }
  // The program's frame takes a click on the tab bar; a frame above the screen holds no
  // control of it, so its keys would go nowhere. So would the screen's own (its proxy gone).
  if (now == screen_ || now->isAncestorOf(screen_)) giveKeyboardToField();
}

void ScannerReader::giveKeyboardToField() {
  // From the next turn of the event loop: the change that brought us here finishes first
  // (a show, a focus change in progress).
  QPointer<CodeInputField> field(field_);
  QTimer::singleShot(0, field_, [field] {
    if (field && field->isVisible()) field->controller()->setFocus(Qt::OtherFocusReason);
  });
}
