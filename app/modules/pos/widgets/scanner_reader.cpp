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
}  // namespace

ScannerReader::ScannerReader(QWidget* screen, CodeInputField* field)
    : QObject(field), screen_(screen), field_(field), gapTimer_(new KeyPauseTimer(ScannerPace::kGapMs, this)) {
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
      if (!replaying_ && isRunning()) endBurst();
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
  const bool repeat = repeats_.press(key, moment);
  const bool plain = commandModifiers(key) == Qt::NoModifier;
  const bool ender = plain && (isEnter(key) || key->key() == Qt::Key_Tab);
  const QString text = key->text();
  const bool printable = !ender && plain && !text.isEmpty() &&
                         std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
  if (repeat || (!printable && !ender)) {
    endBurst();
    return false;
  }
  if (ender) {
    const QString code = codeEndedBy(receiver, moment);
    if (!code.isEmpty()) {
      held_.clear();
      gapTimer_->stop();
      burstReceiver_.clear();
      swallowRelease_ = key->key();
      field_->takeScan(code);
      return true;
    }
    endBurst();
    return false;
  }
  // The code field takes its keys as they come and follows its own text.
  if (receiver == field_->controller()) {
    endBurst();
    return false;
  }
  if (receiver != burstReceiver_ || !burst_.continuesRun(moment)) {
    endBurst();
    burstReceiver_ = receiver;
    burstText_.clear();
    burst_.restart();
  }
  burst_.key(moment);
  burstText_ += text;
  hold(receiver, key);
  gapTimer_->start();
  return true;
}

bool ScannerReader::keyRelease(QWidget* receiver, QKeyEvent* key) {
  repeats_.release(key, KeyMoment::of(key, field_->clockNow()));
  if (swallowRelease_ != 0 && key->key() == swallowRelease_) {
    swallowRelease_ = 0;
    return true;
  }
  if (held_.empty()) return false;
  // Behind the presses it follows: a button pressed by a held Space is released after it.
  hold(receiver, key);
  return true;
}

QString ScannerReader::codeEndedBy(QWidget* receiver, const KeyMoment& end) const {
  if (receiver == field_->controller()) return field_->codeEndedBy(end);
  if (receiver != burstReceiver_) return QString();
  return burst_.codeEndedBy(burstText_, end);
}

void ScannerReader::hold(QWidget* receiver, QKeyEvent* key) {
  held_.push_back(HeldKey{receiver, std::unique_ptr<QKeyEvent>(key->clone())});
}

void ScannerReader::endBurst() {
  gapTimer_->stop();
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
