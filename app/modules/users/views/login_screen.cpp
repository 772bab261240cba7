/*
 * Builds the login form beside the users module's resizable left bar and binds it to a
 * LoginViewModel. Each keystroke copies the username and password into the model. Enter in either
 * field and the button share submit, which validates locally first. The eye action flips the
 * model's obscure flag. The model's changed signal drives redraw, which sets the echo mode, the
 * eye's picture and the button's busy state.
 */
#include "modules/users/views/login_screen.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/users/services/account_form_checks.h"
#include "modules/users/viewmodels/login_view_model.h"
#include "modules/users/views/account_form_parts.h"
#include "modules/users/widgets/account_links.h"
#include "modules/users/widgets/resizable_left_menu.h"
#include "ui/app_bar.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace users {

namespace {
// An eye, crossed out when `crossed`.
QIcon eyeIcon(bool crossed) {
  // Drawn at 48 pixels and scaled by 2, so the path uses a 24-unit grid: the outline runs from
  // (2,12) to (22,12) with one curve above and one below, and the pupil is a radius-3 disc at the
  // centre.
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(2, 2);
  const QColor c(0x61, 0x61, 0x61);
  p.setPen(QPen(c, 2));
  QPainterPath outline;
  outline.moveTo(2, 12);
  outline.quadTo(12, 2, 22, 12);
  outline.quadTo(12, 22, 2, 12);
  p.drawPath(outline);
  p.setBrush(c);
  p.drawEllipse(QPointF(12, 12), 3, 3);
  if (crossed) p.drawLine(QPointF(4, 20), QPointF(20, 4));
  return QIcon(pixmap);
}
}  // namespace

Login::Login(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<LoginViewModel>()) {
  setObjectName(QStringLiteral("loginScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("user_login_title_page")), this));

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  // The body row holds the bar on the left, then a one-pixel grey divider, then the form.
  body->addWidget(new ResizableLeftMenu(this));
  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::VLine);
  divider->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  body->addWidget(divider);

  QVBoxLayout* column = nullptr;
  QWidget* columnHolder = nullptr;
  // A column at most 420 wide with a 24-pixel top margin; it takes the width left over beside the
  // bar and the divider.
  QScrollArea* scroll = makeCentredForm(420, 24, this, &column, &columnHolder);

  username_ = addFormField(column, QStringLiteral("username"), &usernameError_, columnHolder);
  // The password field's error line goes below the field with its eye.
  password_ = addFormField(column, QStringLiteral("password"), &passwordError_, columnHolder);
  eye_ = password_->addAction(eyeIcon(false), QLineEdit::TrailingPosition);
  eye_->setObjectName(QStringLiteral("passwordEyeAction"));
  column->addSpacing(8);

  loginButton_ = new LoadingButton(AppIcon::Lock, translate(QStringLiteral("login_button")), columnHolder);
  loginButton_->setObjectName(QStringLiteral("loginButton"));
  loginButton_->setColors(QColor(0x19, 0x76, 0xd2), Qt::white);
  column->addWidget(loginButton_);
  registerButton_ = new QPushButton(translate(QStringLiteral("register_button")), columnHolder);
  registerButton_->setObjectName(QStringLiteral("registerButton"));
  column->addWidget(registerButton_);
  column->addSpacing(8);
  column->addWidget(makeAccountLinks(columnHolder));
  column->addStretch(1);
  body->addWidget(scroll, 1);
  layout->addLayout(body, 1);

  // Keeps the model's username and password equal to the fields' text on every change.
  connect(username_, &QLineEdit::textChanged, this, [this](const QString& t) { vm_->username = t; });
  connect(password_, &QLineEdit::textChanged, this, [this](const QString& t) { vm_->password = t; });
  connect(username_, &QLineEdit::returnPressed, this, &Login::submit);
  connect(password_, &QLineEdit::returnPressed, this, &Login::submit);
  connect(eye_, &QAction::triggered, vm_, &LoginViewModel::togglePasswordVisibility);
  connect(loginButton_, &QPushButton::clicked, this, &Login::submit);
  connect(registerButton_, &QPushButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/register"));
  });
  connect(vm_, &ViewModel::changed, this, &Login::redraw);
  redraw();
}

bool Login::validate() {
  const QString userError = loginUsernameError(username_->text());
  // Both checks run before either error is shown, so one submit marks every bad field, not only
  // the first.
  const QString passError = loginPasswordError(password_->text());
  showFieldError(usernameError_, userError);
  showFieldError(passwordError_, passError);
  return userError.isEmpty() && passError.isEmpty();
}

void Login::submit() {
  // A submit while a request is running is dropped, which covers a second Enter or click during
  // the login.
  if (vm_->isLoading() || !validate()) return;
  vm_->login().then(this, [this](const NotifyBack& result) {
    // If the screen has been left, the answer is ignored; otherwise a snackbar reports it, and on
    // success this screen is replaced with "/user".
    if (!Navigator::isMounted(this)) return;
    UIHelpers::showSnackBar(this, result.status, result.message);
    if (result.status)
      if (Navigator* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/user"));
  });
}

void Login::redraw() {
  password_->setEchoMode(vm_->obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
  // An open eye while the text is hidden, a crossed-out one while it is shown.
  eye_->setIcon(eyeIcon(!vm_->obscurePassword));
  loginButton_->setBusy(vm_->isLoading());
}

}  // namespace users
