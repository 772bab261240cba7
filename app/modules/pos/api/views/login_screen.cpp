/*
 * Builds the provider login form and binds it to api::LoginViewModel. The checkboxes and the eye
 * action write to the model, and the model's changed signal redraws echo mode, eye icon,
 * checkboxes and busy state. Remembered values are loaded once after construction. submit
 * validates, logs in with trimmed inputs and, on success, clears the fields and pops the route
 * with the NotifyBack.
 */
#include "modules/pos/api/views/login_screen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"
#include "modules/pos/api/viewmodels/login_view_model.h"
#include "modules/users/views/account_form_parts.h"
#include "ui/app_bar.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace api {

namespace {
// The open eye while the password is hidden, the crossed-out eye while it is shown.
QIcon eyeIcon(bool crossed) {
  // The crossed eye is the open eye with a diagonal drawn 4 pixels in from the corners, for a
  // 24-pixel square from (4, 20) to (20, 4).
  QPixmap eye = AppIcons::pixmap(AppIcon::Eye, QColor(0x61, 0x61, 0x61), 24);
  if (crossed) {
    QPainter p(&eye);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x61, 0x61, 0x61), 2));
    p.drawLine(QPointF(4, eye.height() - 4), QPointF(eye.width() - 4, 4));
  }
  return QIcon(eye);
}

QString joined(const char* first, const char* second) {
  // For example ("password", "min_length") gives both translations with a single space between
  // them.
  return translate(QLatin1String(first)) + QLatin1Char(' ') + translate(QLatin1String(second));
}
}  // namespace

LoginScreen::LoginScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<LoginViewModel>()) {
  setObjectName(QStringLiteral("apiLoginScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("user_invoice_login")), this));

  QVBoxLayout* column = nullptr;
  QWidget* holder = nullptr;
  // makeCentredForm hands back the form's column and holder through the two pointers; every field
  // below is added to them.
  layout->addWidget(users::makeCentredForm(420, 24, this, &column, &holder), 1);
  username_ = users::addFormField(column, QStringLiteral("username"), &usernameError_, holder);
  password_ = users::addFormField(column, QStringLiteral("password"), &passwordError_, holder);
  eye_ = password_->addAction(eyeIcon(false), QLineEdit::TrailingPosition);
  eye_->setObjectName(QStringLiteral("passwordEyeAction"));

  column->addWidget(new QLabel(QStringLiteral("Nhà cung cấp hóa đơn"), holder));
  provider_ = new QComboBox(holder);
  provider_->setObjectName(QStringLiteral("providerComboBox"));
  // The item data is the provider key given to login; "vnpt" can be picked, but login answers
  // "provider_not_supported" for it.
  provider_->addItem(QStringLiteral("Viettel"), QStringLiteral("viettel"));
  provider_->addItem(QStringLiteral("VNPT"), QStringLiteral("vnpt"));
  provider_->setMinimumHeight(34);
  column->addWidget(provider_);
  column->addSpacing(6);

  remember_ = new QCheckBox(translate(QStringLiteral("remember_login")), holder);
  remember_->setObjectName(QStringLiteral("rememberLoginCheckBox"));
  column->addWidget(remember_);
  autoLogin_ = new QCheckBox(translate(QStringLiteral("auto_login")), holder);
  autoLogin_->setObjectName(QStringLiteral("autoLoginCheckBox"));
  column->addWidget(autoLogin_);
  column->addSpacing(8);

  login_ = new LoadingButton(AppIcon::Lock, translate(QStringLiteral("login_button")), holder);
  login_->setObjectName(QStringLiteral("loginButton"));
  login_->setColors(QColor(0x19, 0x76, 0xd2), Qt::white);
  column->addWidget(login_);
  column->addStretch(1);

  // Enter in the user name moves to the password; Enter in the password submits.
  connect(username_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
  connect(password_, &QLineEdit::returnPressed, this, &LoginScreen::submit);
  connect(eye_, &QAction::triggered, vm_, &LoginViewModel::togglePasswordVisibility);
  connect(remember_, &QCheckBox::toggled, vm_, &LoginViewModel::toggleRememberMe);
  connect(autoLogin_, &QCheckBox::toggled, vm_, &LoginViewModel::toggleAutoLogin);
  connect(login_, &QPushButton::clicked, this, &LoginScreen::submit);
  connect(vm_, &ViewModel::changed, this, &LoginScreen::redraw);
  redraw();
  // The remembered values are filled in after the constructor, once the event loop runs.
  QTimer::singleShot(0, this, &LoginScreen::loadRemembered);
}

void LoginScreen::loadRemembered() {
  const auto username = EinvoiceStore::read(EinvoiceStore::kUsername);
  const auto password = EinvoiceStore::read(EinvoiceStore::kPassword);
  if (username) username_->setText(*username);
  if (password) password_->setText(*password);
  // "Remember" is ticked when a user name is stored, whether or not a password is; auto-login only
  // for the stored text "1". The flags are set directly, without a change signal, so redraw is
  // called by hand.
  vm_->rememberMe = username.has_value();
  vm_->autoLogin = EinvoiceStore::read(EinvoiceStore::kAutoLogin) == QStringLiteral("1");
  redraw();
}

bool LoginScreen::validate() {
  // The inputs as entered, blanks included: a user name of blanks passes and is sent
  // trimmed, as an empty text.
  QString userError;
  // Only an empty text is refused; the password also needs at least 6 characters, counted before
  // trimming.
  if (username_->text().isEmpty()) userError = joined("username", "required");
  QString passError;
  if (password_->text().isEmpty())
    passError = joined("password", "required");
  else if (password_->text().size() < 6)
    passError = joined("password", "min_length");
  users::showFieldError(usernameError_, userError);
  users::showFieldError(passwordError_, passError);
  return userError.isEmpty() && passError.isEmpty();
}

void LoginScreen::submit() {
  // A second Enter or click while the login runs is ignored.
  if (vm_->isLoading() || !validate()) return;
  const QString provider = provider_->currentData().toString();
  vm_->login(username_->text().trimmed(), password_->text().trimmed(), provider).then(this, [this](const NotifyBack& r) {
    // A screen that has already left the navigator shows nothing.
    if (!Navigator::isMounted(this)) return;
    UIHelpers::showSnackBar(this, r);
    if (!r.status) return;
    username_->clear();
    password_->clear();
    // IndexScreen::openLogin unwraps this NotifyBack to show it and recheck the login.
    if (Navigator* nav = Navigator::of(this)) nav->pop(QVariant::fromValue(r));
  });
}

void LoginScreen::redraw() {
  password_->setEchoMode(vm_->obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
  eye_->setIcon(eyeIcon(!vm_->obscurePassword));
  // Without the blockers, setChecked would fire toggled, which writes the model, emits changed and
  // calls redraw again.
  const QSignalBlocker blockRemember(remember_);
  const QSignalBlocker blockAuto(autoLogin_);
  remember_->setChecked(vm_->rememberMe);
  autoLogin_->setChecked(vm_->autoLogin);
  // Auto-login can only be changed while "remember" is ticked; when disabled it keeps the model's
  // value and is greyed.
  autoLogin_->setEnabled(vm_->rememberMe);
  autoLogin_->setStyleSheet(vm_->rememberMe ? QString() : QStringLiteral("color: #9e9e9e;"));
  login_->setBusy(vm_->isLoading());
}

}  // namespace api
