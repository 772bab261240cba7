/*
 * Builds the tax-portal login form and keeps it in step with an ImportAutoViewModel: user actions
 * are forwarded to the view model, and each `changed` signal runs redraw, which copies the model's
 * flags (password masking, captcha, check boxes, import progress, busy state) back into the
 * widgets. The constructor only lays out and connects; the saved account is read and the helper
 * started in afterFirstFrame, one event-loop turn after the first show. The period combos write
 * straight into the public year, fromMonth and toMonth fields. Without a view model the form is
 * drawn, but submit, redraw and afterFirstFrame return at once.
 */
#include "modules/pos/bills/views/login_screen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/secure_store.h"
#include "config/translations.h"
#include "modules/pos/bills/viewmodels/import_auto_view_model.h"
#include "modules/pos/products/views/form_parts.h"
#include "modules/pos/widgets/month_combo_box.h"
#include "modules/users/services/account_form_checks.h"
#include "modules/users/views/account_form_parts.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/loading_button.h"
#include "ui/ui_helpers.h"

namespace bills {

namespace {

// The captcha as a picture: base64 of an SVG document; an unreadable one draws nothing.
QPixmap captchaPixmap(const QString& base64) {
  // The text is taken as Latin-1 bytes and base64-decoded; if the SVG cannot be parsed the result
  // is a null pixmap, so the label shows nothing.
  QSvgRenderer renderer(QByteArray::fromBase64(base64.toLatin1()));
  if (!renderer.isValid()) return {};
  QSize size = renderer.defaultSize();
  // An SVG that declares no size is treated as 200x50 before scaling.
  if (size.isEmpty()) size = QSize(200, 50);
  // For example, 200x50 fits 240x64 by the smaller factor, 240/200 = 1.2 against 64/50 = 1.28,
  // giving 240x60.
  size.scale(QSize(240, 64), Qt::KeepAspectRatio);
  QPixmap pixmap(size);
  // White underneath, so transparent parts of the SVG do not show uninitialised pixmap pixels.
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

}  // namespace

// All three period values start from today, so the default period is the current month alone.
LoginScreen::LoginScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent),
      year(QDate::currentDate().year()),
      fromMonth(QDate::currentDate().month()),
      toMonth(QDate::currentDate().month()),
      vm_(ctx.read<ImportAutoViewModel>()) {
  setObjectName(QStringLiteral("billLoginScreen"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  auto* appBar = new AppBar(translate(QStringLiteral("user_invoice_login")), this);
  appBar->setTitleCentered(true);
  root->addWidget(appBar);

  QVBoxLayout* column = nullptr;
  QWidget* holder = nullptr;
  // makeCentredForm fills column and holder through its out-parameters; every field below is added
  // to them, so this call must come first.
  root->addWidget(users::makeCentredForm(480, 16, this, &column, &holder), 1);

  username_ = users::addFormField(column, QStringLiteral("username"), &usernameError_, holder);
  password_ = users::addFormField(column, QStringLiteral("password"), &passwordError_, holder);
  // The eye icon set here is only the first one; redraw replaces it from obscurePassword.
  eye_ = password_->addAction(users::passwordEyeIcon(false), QLineEdit::TrailingPosition);
  eye_->setObjectName(QStringLiteral("passwordEyeAction"));

  captchaBlock_ = new QWidget(holder);
  captchaBlock_->setObjectName(QStringLiteral("captchaBlock"));
  auto* captchaColumn = new QVBoxLayout(captchaBlock_);
  captchaColumn->setContentsMargins(0, 0, 0, 0);
  auto* pictureRow = new QHBoxLayout;
  captchaPicture_ = new QLabel(captchaBlock_);
  captchaPicture_->setObjectName(QStringLiteral("captchaPicture"));
  pictureRow->addWidget(captchaPicture_);
  auto* refresh = new QToolButton(captchaBlock_);
  refresh->setObjectName(QStringLiteral("refreshCaptchaButton"));
  refresh->setIcon(AppIcons::icon(AppIcon::Restart));
  pictureRow->addWidget(refresh);
  pictureRow->addStretch(1);
  captchaColumn->addLayout(pictureRow);
  auto* captchaFields = new QVBoxLayout;
  // The captcha field sits inside captchaBlock_, so hiding the block hides its error label too,
  // and validate asks for an answer only while the block is visible.
  captcha_ = users::addFormField(captchaFields, QStringLiteral("Captcha"), &captchaError_, captchaBlock_);
  captchaColumn->addLayout(captchaFields);
  column->addWidget(captchaBlock_);

  remember_ = new QCheckBox(translate(QStringLiteral("remember_login")), holder);
  remember_->setObjectName(QStringLiteral("rememberLoginBox"));
  autoLogin_ = new QCheckBox(translate(QStringLiteral("auto_login")), holder);
  autoLogin_->setObjectName(QStringLiteral("autoLoginBox"));
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(remember_);
  boxes->addWidget(autoLogin_);
  boxes->addStretch(1);
  column->addLayout(boxes);

  years_ = new QComboBox;
  years_->setObjectName(QStringLiteral("yearComboBox"));
  // Ten years, newest first, each item holding its year as data: for a current year Y the list
  // runs Y down to Y-9.
  for (int y = year; y > year - 10; --y) years_->addItem(QString::number(y), y);
  from_ = new MonthComboBox;
  from_->setObjectName(QStringLiteral("fromMonthComboBox"));
  from_->setMonth(fromMonth);
  to_ = new MonthComboBox;
  to_->setObjectName(QStringLiteral("toMonthComboBox"));
  to_->setMonth(toMonth);
  auto* period = new QHBoxLayout;
  period->addWidget(FormParts::labeled(QStringLiteral("Năm"), years_, holder), 2);
  period->addWidget(FormParts::labeled(QStringLiteral("Từ tháng"), from_, holder), 3);
  period->addWidget(FormParts::labeled(QStringLiteral("Đến tháng"), to_, holder), 3);
  column->addLayout(period);
  column->addSpacing(8);

  // The import of what the helper downloaded runs after its end, invoice by invoice.
  importProgress_ = new QProgressBar(holder);
  importProgress_->setObjectName(QStringLiteral("importProgressBar"));
  importProgress_->setVisible(false);
  column->addWidget(importProgress_);

  loginButton_ = new LoadingButton(AppIcon::Lock, translate(QStringLiteral("login_button")), holder);
  loginButton_->setObjectName(QStringLiteral("loginButton"));
  loginButton_->setColors(QColor(0x19, 0x76, 0xd2), Qt::white);
  column->addWidget(loginButton_);
  closeButton_ = new QPushButton(QStringLiteral("Đóng trình lấy dữ liệu"), holder);
  closeButton_->setObjectName(QStringLiteral("closeHelperButton"));
  column->addWidget(closeButton_);
  column->addStretch(1);

  // Enter in the username field moves focus to the password; Enter in the captcha field submits;
  // Enter in the password field does neither.
  connect(username_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
  connect(captcha_, &QLineEdit::returnPressed, this, &LoginScreen::submit);
  connect(loginButton_, &QPushButton::clicked, this, &LoginScreen::submit);
  // These connections use vm_ as context, so they are dropped if the view model is destroyed, and
  // vm_ as a QPointer then reads null.
  if (vm_) {
    connect(eye_, &QAction::triggered, vm_, &ImportAutoViewModel::togglePasswordVisibility);
    connect(refresh, &QToolButton::clicked, vm_, &ImportAutoViewModel::refreshCaptcha);
    connect(remember_, &QCheckBox::clicked, vm_, [this](bool on) { vm_->toggleRememberMe(on); });
    connect(autoLogin_, &QCheckBox::clicked, vm_, [this](bool on) { vm_->toggleAutoLogin(on); });
    connect(closeButton_, &QPushButton::clicked, vm_, &ImportAutoViewModel::closePython);
    connect(vm_, &ViewModel::changed, this, &LoginScreen::redraw);
  }
  // activated fires only on a user's choice, so year changes only when the user picks one.
  connect(years_, &QComboBox::activated, this, [this](int index) { year = years_->itemData(index).toInt(); });
  // A start month later than the end pushes the end up with it: from 5 with to 3 gives toMonth 5
  // and the end combo shows 5. An end chosen below the start is kept as chosen.
  connect(from_, &MonthComboBox::monthChosen, this, [this](int month) {
    fromMonth = month;
    if (toMonth < month) {
      toMonth = month;
      to_->setMonth(month);
    }
  });
  connect(to_, &MonthComboBox::monthChosen, this, [this](int month) { toMonth = month; });
  // The first redraw makes the form match the model before any change arrives.
  redraw();
}

LoginScreen::~LoginScreen() {
  // "__EXIT__" with the close button's grace: the run outlives the screen, kills the helper
  // if it has not ended by then, and its end still imports what it announced.
  if (vm_) vm_->closePython();
}

void LoginScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show schedules the start; later shows after hiding do nothing.
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  // A zero timeout runs afterFirstFrame on a later event-loop turn, after the screen has been
  // shown.
  QTimer::singleShot(0, this, &LoginScreen::afterFirstFrame);
}

void LoginScreen::afterFirstFrame() {
  if (!vm_) return;
  // Connected only now, so messages sent before the first frame are not shown as snack bars.
  connect(vm_, &ImportAutoViewModel::message, this, [this](const NotifyBack& result) {
    UIHelpers::showSnackBar(this, result.status, result.message, result.catchError);
  });
  SecureStore& store = SecureStore::instance();
  const QString username = store.readText(QStringLiteral("username_bill"));
  const QString password = store.readText(QStringLiteral("password_bill"));
  if (!username.isEmpty()) username_->setText(username);
  if (!password.isEmpty()) password_->setText(password);
  // Shown at the next rebuild, as the view model is not told.
  vm_->rememberMe = !username.isEmpty();
  // Auto-login is on only when the stored text is exactly "1"; any other or empty value means off.
  vm_->autoLogin = store.readText(QStringLiteral("auto_login_bill")) == QLatin1String("1");
  // The helper starts after rememberMe and autoLogin are set, so it sees the stored choices.
  vm_->initPythonProcess();
}

bool LoginScreen::validate() {
  // The texts as typed: blanks pass here and are trimmed away when sent.
  const QString userError = users::loginUsernameError(username_->text());
  const QString passError = users::loginPasswordError(password_->text());
  // A captcha answer is required only while the model holds a captcha picture, which is what keeps
  // the block visible.
  const QString captchaError =
      captchaBlock_->isVisible() && captcha_->text().isEmpty() ? QStringLiteral("Vui lòng nhập captcha") : QString();
  users::showFieldError(usernameError_, userError);
  users::showFieldError(passwordError_, passError);
  users::showFieldError(captchaError_, captchaError);
  return userError.isEmpty() && passError.isEmpty() && captchaError.isEmpty();
}

void LoginScreen::submit() {
  // The enabled state of the button also guards Enter in the captcha field, so a login cannot be
  // sent while one is loading or the model is not ready.
  if (!vm_ || !loginButton_->isEnabled() || !validate()) return;
  // Only a warning: fromMonth 3 with toMonth 4 differs by 1 and passes quietly, 3 with 5 differs
  // by 2 and warns, and the login is sent either way, without the period.
  if (toMonth - fromMonth > 1) UIHelpers::showSnackBar(this, false, QStringLiteral("Chỉ tìm được kết quả trong 1 tháng thôi"));
  vm_->login(username_->text().trimmed(), password_->text().trimmed(), captcha_->text().trimmed());
}

void LoginScreen::redraw() {
  if (!vm_) return;
  password_->setEchoMode(vm_->obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
  eye_->setIcon(users::passwordEyeIcon(!vm_->obscurePassword));
  captchaBlock_->setVisible(vm_->captchaSvg.has_value());
  // The picture is decoded again only when the SVG text differs from the one shown, not on every
  // redraw.
  if (vm_->captchaSvg && *vm_->captchaSvg != shownCaptcha_) {
    shownCaptcha_ = *vm_->captchaSvg;
    captchaPicture_->setPixmap(captchaPixmap(shownCaptcha_));
  }
  remember_->setChecked(vm_->rememberMe);
  autoLogin_->setChecked(vm_->autoLogin);
  // Auto-login can be changed only while remember-me is on.
  autoLogin_->setEnabled(vm_->rememberMe);
  importProgress_->setVisible(vm_->importing);
  // 0 of 0: the list is still being read, the bar shows that work goes on.
  importProgress_->setRange(0, vm_->importTotal);
  importProgress_->setValue(vm_->importDone);
  importProgress_->setFormat(QStringLiteral("Đang lưu hóa đơn %1/%2").arg(vm_->importDone).arg(vm_->importTotal));
  loginButton_->setBusy(vm_->isLoading);
  // The button stays disabled until the model reports it ready and while a login is in progress.
  loginButton_->setEnabled(vm_->readyForLogin && !vm_->isLoading);
}

}  // namespace bills
