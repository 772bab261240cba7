#include "modules/pos/widgets/code_input_field.h"

#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <utility>

#include "config/app_setting_helper.h"
#include "config/focus_pos_screen.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/widgets/scanner_reader.h"
#include "ui/amount_line_edit.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

namespace {
bool onlyLettersAndDigits(const QString& text) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]*$"));
  return plain.match(text).hasMatch();
}

QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tooltipKey, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setIcon(AppIcons::icon(icon, color));
  button->setIconSize(QSize(22, 22));
  button->setToolTip(translate(tooltipKey));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}
}  // namespace

CodeInputField::CodeInputField(Settings settings, QWidget* parent)
    : QWidget(parent),
      settings_(std::move(settings)),
      edit_(new QLineEdit(this)),
      pauseTimer_(new KeyPauseTimer(kPauseMs, this)),
      handOverTimer_(new KeyPauseTimer(kHandOverMs, this)),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); }),
      lookup_([](const QString& code, LookupBy by) {
        return by == LookupBy::Code ? ProductModel::findByCode(code) : ProductModel::findBySku(code);
      }),
      readers_({DeviceReaders::reader(DeviceReaders::Kind::Iphone), DeviceReaders::reader(DeviceReaders::Kind::Android)}) {
  setObjectName(QStringLiteral("codeInputField"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  if (settings_.enableQuickProduct && settings_.onQuickAdd) {
    quickButton_ = iconButton(AppIcon::AddCircle, QColor(0x21, 0x96, 0xf3), QStringLiteral("create_quick_product"), this);
    quickButton_->setObjectName(QStringLiteral("quickProductButton"));
    connect(quickButton_, &QToolButton::clicked, this, [this] { showQuickAddDialog(edit_->text().trimmed()); });
    row->addWidget(quickButton_);
  }
  edit_->setObjectName(QStringLiteral("codeLineEdit"));
  edit_->setPlaceholderText(translate(QStringLiteral("input_name_or_sku")));
  edit_->setMinimumHeight(36);
  row->addWidget(edit_, 1);
  deviceButton_ = iconButton(settings_.enableDeviceAuto ? AppIcon::Usb : AppIcon::Scanner, QColor(0x42, 0x42, 0x42),
                             QStringLiteral("get_device_info"), this);
  deviceButton_->setObjectName(QStringLiteral("deviceButton"));
  connect(deviceButton_, &QToolButton::clicked, this, [this] { loadDevices(); });
  row->addWidget(deviceButton_);

  connect(pauseTimer_, &KeyPauseTimer::timeout, this, &CodeInputField::lookupAfterPause);
  connect(handOverTimer_, &KeyPauseTimer::timeout, this, &CodeInputField::handOver);

  connect(edit_, &QLineEdit::textEdited, this, &CodeInputField::onTextEdited);
  // Every change, the field's own included; the user's arrive here after onTextEdited,
  // which reads the text as it stood before them.
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // A change the user made was followed already; any other was written from code, and
    // no scan that follows reaches back into it.
    if (text != shownText_) arrival_.restart();
    shownText_ = text;
  });
  connect(edit_, &QLineEdit::selectionChanged, this, [this] {
    wholeSelected_ = edit_->hasSelectedText() && edit_->selectedText().size() == edit_->text().size();
  });
  connect(edit_, &QLineEdit::returnPressed, this, &CodeInputField::onEnter);
  edit_->installEventFilter(this);
}

CodeInputField::~CodeInputField() {
  pauseTimer_->stop();
  handOverTimer_->stop();
  edit_->clearFocus();
}

void CodeInputField::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown again (the tab came back): a product may have been created meanwhile.
  forgetCache();
  if (shownOnce_) return;
  shownOnce_ = true;
  if (settings_.enableDeviceAuto) loadDevices();
  connect(&FocusPosScreen::focusStream(), &FocusPosScreen::focusRequested, this, [this](bool focus) {
    if (!focus) return;
    QTimer::singleShot(kFocusDelayMs, this, [this] {
      if (isVisible()) edit_->setFocus();
    });
  });
}

bool CodeInputField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    // A change the line edit makes while it handles a key comes at that key's time; any
    // other (an input method's word, a paste with the mouse) at the moment it is handled.
    // Whatever ends the stretch of a scan still in the text takes the scan first, so the
    // key or change then goes into new text (TextArrival).
    QPointer<QLineEdit> edit(edit_);
    switch (event->type()) {
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (KeyKinds::isModifierOnly(key)) break;
        const KeyMoment moment = KeyMoment::of(key, clock_());
        const KeyInHand inHand{moment, repeats_.press(key, moment)};
        takeScanEndedBy(moment, KeyKinds::typedText(key), inHand.repeat);
        if (!edit) return true;
        keyInHand_ = inHand;
        break;
      }
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        repeats_.release(key, KeyMoment::of(key, clock_()));
        keyInHand_.reset();
        break;
      }
      case QEvent::InputMethod: {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        const bool composing = !input->preeditString().isEmpty() || input->replacementLength() != 0;
        // One character committed is typed as a key types it; anything else is a word.
        if (composing || !input->commitString().isEmpty())
          takeScanEndedBy(KeyMoment::at(clock_()), composing ? QString() : input->commitString());
        if (!edit) return true;
        keyInHand_.reset();
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::Drop:
        // A scanner neither clicks nor drops: the person's hand is back on the field.
        takeScanEndedBy(KeyMoment::at(clock_()), QString());
        if (!edit) return true;
        keyInHand_.reset();
        break;
      case QEvent::MouseButtonRelease:
        keyInHand_.reset();
        break;
      default:
        break;
    }
  }
  // Leaving the field drops its selection; an unknown scan is selected again on the way
  // back, after the click that brought it (which puts the cursor where it landed).
  if (watched == edit_ && event->type() == QEvent::FocusIn && unknownScan_) {
    QPointer<QLineEdit> edit(edit_);
    QTimer::singleShot(0, this, [this, edit] {
      if (edit && unknownScan_ && edit->hasFocus()) edit->selectAll();
    });
  }
  return QWidget::eventFilter(watched, event);
}

void CodeInputField::clear() {
  pauseTimer_->stop();
  handOverTimer_->stop();
  pending_.reset();
  arrival_.restart();
  unknownScan_ = false;
  edit_->clear();
}

void CodeInputField::keepKeyboardOnClicksIn(QWidget* area) {
  // Qt gives a click's focus to the first widget, from the one under the mouse up through
  // its parents, that takes focus on a click: with the till's own controls taking none,
  // that is `area`, which hands it on to the code.
  area->setFocusPolicy(Qt::ClickFocus);
  area->setFocusProxy(edit_);
}

void CodeInputField::readScansIn(QWidget* screen) {
  keepKeyboardOnClicksIn(screen);
  if (!reader_) reader_ = new ScannerReader(screen, this);
}

void CodeInputField::takeKeyboard() {
  if (!isVisible()) return;
  window()->activateWindow();
  edit_->setFocus(Qt::OtherFocusReason);
}

bool CodeInputField::isPauseTimerActive() const { return pauseTimer_->isActive(); }
bool CodeInputField::isHandOverTimerActive() const { return handOverTimer_->isActive(); }

bool CodeInputField::firePauseTimer() {
  if (!pauseTimer_->isActive()) return false;
  pauseTimer_->stop();
  lookupAfterPause();
  return true;
}

bool CodeInputField::fireHandOverTimer() {
  if (!handOverTimer_->isActive()) return false;
  handOverTimer_->stop();
  handOver();
  return true;
}

void CodeInputField::onTextEdited(const QString& text) {
  unknownScan_ = false;
  if (settings_.onChanged) settings_.onChanged(text);
  noteChange(text);
  pauseTimer_->start();
}

void CodeInputField::noteChange(const QString& text) {
  const std::optional<KeyInHand> key = std::exchange(keyInHand_, std::nullopt);
  const QString before = shownText_;
  const bool fresh = before.isEmpty() || wholeSelected_;
  shownText_ = text;
  wholeSelected_ = false;
  if (fresh || text.isEmpty()) arrival_.restart();
  if (text.isEmpty()) return;
  // One character more at the end, as a key types it (an input method may hand a single
  // key's character over as its text, timed when it is handled).
  const bool oneMore = fresh ? text.size() == 1 : text.size() == before.size() + 1 && text.startsWith(before);
  if (oneMore) arrival_.key(key ? key->moment : KeyMoment::at(clock_()), text.right(1), key && key->repeat);
  else arrival_.restart();
}

QString CodeInputField::codeEndedBy(const KeyMoment& end) const { return arrival_.codeEndedBy(end); }

void CodeInputField::lookupAfterPause() {
  const QString text = edit_->text();
  if (text.isEmpty()) {
    forgetCache();
    pending_.reset();
    handOverTimer_->stop();
    return;
  }
  // A scan replaces what the cashier had typed before it, and is taken as Enter takes it.
  const QString scan = arrival_.scan();
  if (!scan.isEmpty()) {
    takeScan(scan);
    return;
  }
  // Counted before trimming: "ab  " is long enough.
  if (text.size() < 4) return;
  const QString code = text.trimmed();
  try {
    // Typed text may be a name being searched ("cáp 1m" is "CAP1M" in the form's form):
    // only an exact code sells it, and a second later.
    std::optional<ProductModel> product = findProduct(code, LookupBy::Sku);
    handOverTimer_->stop();
    if (!product) {
      pending_.reset();
      // A code of letters and digits is an ordinary search text; anything else was
      // meant as a code and deserves a word.
      noticeNoMatch(text);
    } else {
      pending_ = product;
      pendingCode_ = code;
      handOverTimer_->start();
    }
  } catch (const std::exception& e) {
    noticeLookupError(e);
  }
}

void CodeInputField::handOver() {
  if (!pending_) return;
  // Keys typed since the look-up make another text, which its own pause will look up:
  // the earlier match is no longer what the cashier means, and selling it would also
  // empty the field under their fingers.
  if (edit_->text().trimmed() != pendingCode_) {
    pending_.reset();
    return;
  }
  const QString code = pendingCode_;
  const ProductModel product = *pending_;
  pending_.reset();
  submit(code, product);
  clear();
}

void CodeInputField::submit(const QString& code, const ProductModel& product) {
  if (settings_.onSubmitProduct) settings_.onSubmitProduct(code, product);
  else if (settings_.onSubmit) settings_.onSubmit(code);
}

void CodeInputField::onEnter() {
  // The cashier's Enter behind a scan that came without one (after the scanner's pause,
  // before the field's own) takes the scan, as the pause would.
  const QString scan = arrival_.scan();
  if (!scan.isEmpty()) takeScan(scan);
  else settle(edit_->text().trimmed());
}

void CodeInputField::takeScan(const QString& code) {
  // Taken, the scan is over: nothing typed so far belongs to a scan that follows.
  arrival_.restart();
  settle(code.trimmed(), code);
}

void CodeInputField::takeScanEndedBy(const KeyMoment& moment, QString typed, bool repeat) {
  const QString scan = arrival_.scan();
  if (scan.isEmpty()) return;
  // Only one character added at the end of the text can be the scan's next key (a click
  // may have put the cursor elsewhere or selected some of it).
  if (typed.size() != 1 || edit_->hasSelectedText() || edit_->cursorPosition() != edit_->text().size()) typed.clear();
  if (arrival_.endsStretch(moment, typed, repeat)) takeScan(scan);
}

void CodeInputField::settle(const QString& code, const QString& scanned) {
  if (code.isEmpty()) return;
  // Enter settles the code: neither the pause nor the hand-over may bring it again.
  pauseTimer_->stop();
  handOverTimer_->stop();
  pending_.reset();
  try {
    if (const std::optional<ProductModel> product = findProduct(code, LookupBy::Code)) {
      submit(code, *product);
      clear();
      return;
    }
    // A scan, wherever it was read, takes the field's place: the cashier reads the code
    // that matched nothing.
    if (!scanned.isNull()) {
      showScan(scanned);
      noticeNoMatch(scanned);
    }
    keepUnmatched();
  } catch (const std::exception& e) {
    noticeLookupError(e);
  }
}

void CodeInputField::noticeNoMatch(const QString& shown) {
  if (!onlyLettersAndDigits(shown))
    UIHelpers::showPlainSnackBar(this, translate(QStringLiteral("product_empty_sku")) + QStringLiteral(": ") + shown,
                                 kNoMatchNoticeMs);
}

void CodeInputField::noticeLookupError(const std::exception& error) {
  if (isVisible())
    UIHelpers::showPlainSnackBar(this, translate(QStringLiteral("find_sku_error")) + QStringLiteral(": ") +
                                           QString::fromUtf8(error.what()), SnackBar::kDisplayMs);
}

std::optional<ProductModel> CodeInputField::findProduct(const QString& code, LookupBy by) {
  // A code's forms are tried after the SKU equal to it, so the exact look-up also answers
  // one by code when it matched, or when the code has no other form: Enter after the typed
  // pause then asks no second query.
  if (cached_ && cachedCode_ == code &&
      (cachedBy_ == by || (by == LookupBy::Code && (cachedResult_ || !ProductModel::codeHasOtherForm(code)))))
    return cachedResult_;
  std::optional<ProductModel> result = lookup_(code, by);
  cached_ = true;
  cachedCode_ = code;
  cachedBy_ = by;
  cachedResult_ = result;
  return result;
}

void CodeInputField::showScan(const QString& scanned) {
  if (edit_->text() == scanned) return;
  edit_->setText(scanned);
  if (settings_.onChanged) settings_.onChanged(scanned);
}

void CodeInputField::keepUnmatched() {
  // The code stays for the cashier to read, selected: the next scan replaces it instead
  // of being typed behind it, where nothing would match again.
  unknownScan_ = true;
  edit_->selectAll();
}

void CodeInputField::forgetCache() {
  cached_ = false;
  cachedCode_.clear();
  cachedResult_.reset();
}

QFuture<void> CodeInputField::loadDevices() {
  return DeviceReaders::readInTurn(this, readers_, [this](const Json& map) {
    if (!isVisible()) return;
    const QString serial = JsonUtil::text(map, "SerialNumber");
    if (serial.isEmpty()) return;
    edit_->setText(serial);
    if (const std::optional<ProductModel> product = findProduct(serial, LookupBy::Code)) {
      submit(serial, *product);
      clear();
    } else if (Navigator* navigator = Navigator::of(this)) {
      // The product made there must be found when the serial comes again.
      forgetCache();
      navigator->pushNamed(QStringLiteral("/pos-product-add"));
    }
  });
}

QDialog* CodeInputField::showQuickAddDialog(const QString& text) {
  auto* dialog = new QDialog(window(), Qt::Popup);
  dialog->setObjectName(QStringLiteral("quickProductDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setStyleSheet(QStringLiteral("#quickProductDialog { background: white; border: 1px solid #bdbdbd; }"));
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(10);
  auto* title = new QLabel(translate(QStringLiteral("create_quick_product")), dialog);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  title->setFont(bold);
  column->addWidget(title);

  auto* name = new QLineEdit(text, dialog);
  name->setObjectName(QStringLiteral("quickNameLineEdit"));
  name->setPlaceholderText(translate(QStringLiteral("product_name")));
  auto* priceIn = new AmountLineEdit(getDecimalSetting(), dialog);
  priceIn->setObjectName(QStringLiteral("quickPriceInLineEdit"));
  priceIn->setPlaceholderText(translate(QStringLiteral("price_in")));
  auto* priceOut = new AmountLineEdit(getDecimalSetting(), dialog);
  priceOut->setObjectName(QStringLiteral("quickPriceOutLineEdit"));
  priceOut->setPlaceholderText(translate(QStringLiteral("price_out")));
  for (QLineEdit* field : {static_cast<QLineEdit*>(name), static_cast<QLineEdit*>(priceIn), static_cast<QLineEdit*>(priceOut)}) {
    field->setMinimumWidth(320);
    column->addWidget(field);
  }

  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(AppIcons::icon(AppIcon::AddCircle, QColor(0x1b, 0x5e, 0x20)), translate(QStringLiteral("add")), dialog);
  add->setObjectName(QStringLiteral("quickAddButton"));
  add->setStyleSheet(QStringLiteral("QPushButton { background: #4caf50; color: white; padding: 6px 14px; border-radius: 4px; }"));
  auto* cancel = new QPushButton(AppIcons::icon(AppIcon::Close, Qt::white), translate(QStringLiteral("cancel")), dialog);
  cancel->setObjectName(QStringLiteral("quickCancelButton"));
  cancel->setStyleSheet(QStringLiteral("QPushButton { background: #ff5722; color: white; padding: 6px 14px; border-radius: 4px; }"));
  buttons->addWidget(add);
  buttons->addStretch();
  buttons->addWidget(cancel);
  column->addLayout(buttons);

  // The SKU is the field's text when the dialog opened.
  const QString sku = edit_->text();
  connect(add, &QPushButton::clicked, dialog, [this, dialog, sku] { submitQuickProduct(dialog, sku); });
  connect(priceOut, &QLineEdit::returnPressed, dialog, [this, dialog, sku] { submitQuickProduct(dialog, sku); });
  connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
  dialog->adjustSize();
  const QPoint below = mapToGlobal(QPoint(0, height()));
  dialog->move(below);
  dialog->show();
  name->setFocus();
  return dialog;
}

void CodeInputField::submitQuickProduct(QDialog* dialog, const QString& sku) {
  const QString name = dialog->findChild<QLineEdit*>(QStringLiteral("quickNameLineEdit"))->text().trimmed();
  const double priceIn = AppSettingHelper::unformatNumber(
      dialog->findChild<QLineEdit*>(QStringLiteral("quickPriceInLineEdit"))->text().trimmed());
  const double price = AppSettingHelper::unformatNumber(
      dialog->findChild<QLineEdit*>(QStringLiteral("quickPriceOutLineEdit"))->text().trimmed());
  if (name.isEmpty() || price <= 0) return;
  const QVariantMap map{{QStringLiteral("id"), QVariant()},
                        {QStringLiteral("sku"), sku},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("price_in"), priceIn},
                        {QStringLiteral("price"), price},
                        {QStringLiteral("quantity"), 1},
                        {QStringLiteral("type"), QStringLiteral("quick")}};
  QPointer<QDialog> guard(dialog);
  auto finish = [this, guard] {
    if (!isVisible()) return;
    clear();
    forgetCache();
    if (guard) guard->close();
  };
  QFuture<void> added = settings_.onQuickAdd ? settings_.onQuickAdd(map) : QFuture<void>();
  if (!settings_.onQuickAdd || added.isFinished()) {
    finish();
    return;
  }
  added.then(this, finish);
}
