#include "modules/pos/widgets/scanner_reader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <utility>

#include "modules/pos/widgets/code_input_field.h"

namespace {
bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }
}  // namespace

ScannerReader::ScannerReader(QWidget* screen, CodeInputField* field)
    : QObject(field),
      screen_(screen),
      field_(field),
      runTimer_(new KeyPauseTimer(ScannerPace::kGapMs, this)),
      pauseTimer_(new KeyPauseTimer(ScannerPace::kMaxPauseMs, this)) {
  connect(runTimer_, &KeyPauseTimer::timeout, this, &ScannerReader::letIn);
  connect(pauseTimer_, &KeyPauseTimer::timeout, this, &ScannerReader::endStretch);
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
      // which are dealt with first.
      if (!replaying_ && inStretch()) endStretch();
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
  // The frames around the screen receive the keys that went nowhere; a sheet laid over the
  // window is neither those frames nor the screen.
  return widget == screen_ || screen_->isAncestorOf(widget) || widget->isAncestorOf(screen_);
}

bool ScannerReader::keyPress(QWidget* receiver, QKeyEvent* key) {
  if (KeyKinds::isModifierOnly(key)) {
    // In its order behind the keys withheld before it.
    if (!isWithholding()) return false;
    withhold(receiver, key);
    return true;
  }
  const KeyMoment moment = KeyMoment::of(key, field_->clockNow());
  const bool repeat = repeats_.press(key, moment);
  const bool ender = KeyKinds::isPlain(key) && (isEnter(key) || key->key() == Qt::Key_Tab);
  const QString text = KeyKinds::typedText(key);
  const bool printable = !text.isEmpty();
  if (ender) {
    const QString code = codeEndedBy(receiver, moment);
    if (!code.isEmpty()) {
      swallowRelease_ = key->key();
      takeScan(code);
      return true;
    }
  }
  // The keys before this one are dealt with first. They may do anything: a scan taken
  // meanwhile may have made the control anew (the till's summary after a sale), and a key
  // for the old one then goes nowhere; a withheld key may have taken the screen away.
  QPointer<ScannerReader> self(this);
  QPointer<QWidget> alive(receiver);
  const bool textField = printable && [receiver] {
    auto* edit = qobject_cast<QLineEdit*>(receiver);
    return edit && !edit->isReadOnly();
  }();
  if (repeat || !printable || receiver == field_->controller()) {
    // A repeat, a command key, the code field's own keys (it follows its text itself).
    endStretch();
    return !alive;
  }
  if (receiver != stretchReceiver_ || stretch_.endsStretch(moment, text)) {
    endStretch();
    if (!self || !alive) return !alive;
    startStretch(receiver);
  } else if (textField && !stretch_.isScan() && !stretch_.continuesRun(moment)) {
    letIn();
    if (!self || !alive) return !alive;
  }
  stretch_.key(moment, text);
  withhold(receiver, key);
  if (textField && !stretch_.isScan()) runTimer_->start();
  else runTimer_->stop();
  pauseTimer_->start();
  return true;
}

bool ScannerReader::keyRelease(QWidget* receiver, QKeyEvent* key) {
  repeats_.release(key, KeyMoment::of(key, field_->clockNow()));
  if (swallowRelease_ != 0 && key->key() == swallowRelease_) {
    swallowRelease_ = 0;
    return true;
  }
  if (withheld_.empty()) return false;
  // Behind the presses it follows: a button pressed by a withheld Space is released after it.
  withhold(receiver, key);
  return true;
}

QString ScannerReader::codeEndedBy(QWidget* receiver, const KeyMoment& end) const {
  if (receiver == field_->controller()) return field_->codeEndedBy(end);
  if (receiver != stretchReceiver_) return QString();
  return stretch_.codeEndedBy(end);
}

void ScannerReader::withhold(QWidget* receiver, QKeyEvent* key) {
  withheld_.push_back(WithheldKey{receiver, std::unique_ptr<QKeyEvent>(key->clone())});
}

void ScannerReader::letIn() {
  runTimer_->stop();
  if (withheld_.empty()) return;
  auto* edit = qobject_cast<QLineEdit*>(stretchReceiver_.data());
  if (edit && !head_) {
    head_.emplace();
    head_->edit = edit;
    head_->before = edit->text();
    head_->cursor = edit->cursorPosition();
    if (edit->hasSelectedText()) {
      head_->selectionStart = edit->selectionStart();
      head_->selectionLength = int(edit->selectedText().size());
    }
    head_->modified = edit->isModified();
  }
  QPointer<ScannerReader> self(this);
  replay(std::exchange(withheld_, {}));
  if (self && head_ && head_->edit) head_->after = head_->edit->text();
}

void ScannerReader::endStretch() {
  runTimer_->stop();
  pauseTimer_->stop();
  if (stretch_.isScan()) {
    takeScan(stretch_.scan());
    return;
  }
  startStretch(nullptr);
  replay(std::exchange(withheld_, {}));
}

void ScannerReader::startStretch(QWidget* receiver) {
  stretchReceiver_ = receiver;
  stretch_.restart();
  head_.reset();
}

void ScannerReader::takeScan(QString code) {
  // `code` is a copy: the stretch it may come from is dropped here.
  runTimer_->stop();
  pauseTimer_->stop();
  withheld_.clear();
  const std::optional<Head> head = head_;
  startStretch(nullptr);
  // The keys of the scan's head that went into a text field come out again: the field
  // gets back what it had, as an edit of the person's own (its owner hears of it).
  if (head && head->edit && head->edit->text() == head->after && head->after != head->before) {
    QLineEdit* edit = head->edit;
    replaying_ = true;
    edit->selectAll();
    edit->insert(head->before);
    if (head->selectionLength > 0) edit->setSelection(head->selectionStart, head->selectionLength);
    else edit->setCursorPosition(head->cursor);
    edit->setModified(head->modified);
    replaying_ = false;
  }
  field_->takeScan(code);
}

void ScannerReader::replay(std::vector<WithheldKey> keys) {
  if (keys.empty()) return;
  // A key may do anything (a withheld Space presses a button that leaves the screen).
  QPointer<ScannerReader> self(this);
  replaying_ = true;
  for (WithheldKey& withheld : keys) {
    if (withheld.receiver) QCoreApplication::sendEvent(withheld.receiver, withheld.event.get());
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
