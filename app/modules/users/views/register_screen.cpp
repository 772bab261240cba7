/*
 * Runs the registration form: five validated fields, a captcha picture with a spinner and a
 * refresh button, and a register button tied to a RegisterViewModel. A captcha is fetched after
 * the first frame, on refresh, and after every answer to a submit. Each fetch stores the decoded
 * picture and its key, which submitForm sends along. Submitting validates every field and sends
 * the trimmed values; on success it clears the form and replaces the screen with "/user". The
 * model's changed signal and each captcha answer drive redraw.
 */
#include "modules/users/views/register_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/users/services/account_form_checks.h"
#include "modules/users/viewmodels/captcha_view_model.h"
#include "modules/users/viewmodels/register_view_model.h"
#include "modules/users/views/account_form_parts.h"
#include "modules/users/widgets/account_links.h"
#include "ui/app_bar.h"
#include "ui/busy_indicator.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace users {

RegisterScreen::RegisterScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<RegisterViewModel>()) {
  setObjectName(QStringLiteral("registerScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("register_page")), this));

  QVBoxLayout* column = nullptr;
  QWidget* holder = nullptr;
  QScrollArea* scroll = makeCentredForm(460, 16, this, &column, &holder);

  fullName_ = addFormField(column, QStringLiteral("fullname"), &fullNameError_, holder);
  username_ = addFormField(column, QStringLiteral("username"), &usernameError_, holder);
  password_ = addFormField(column, QStringLiteral("password"), &passwordError_, holder);
  password_->setEchoMode(QLineEdit::Password);
  email_ = addFormField(column, QStringLiteral("email"), &emailError_, holder);

  auto* captchaRow = new QHBoxLayout;
  captchaSpinner_ = new BusyIndicator(20, 2, QColor(0x60, 0x7d, 0x8b), holder);
  captchaRow->addWidget(captchaSpinner_);
  captchaPicture_ = new QLabel(holder);
  captchaPicture_->setObjectName(QStringLiteral("captchaPicture"));
  captchaPicture_->setFixedHeight(50);
  captchaPicture_->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #bdbdbd; border-radius: 6px; background: #fafafa; }"));
  captchaPicture_->hide();
  captchaRow->addWidget(captchaPicture_);
  refreshCaptcha_ = new QToolButton(holder);
  refreshCaptcha_->setObjectName(QStringLiteral("refreshCaptchaButton"));
  refreshCaptcha_->setIcon(AppIcons::icon(AppIcon::Restart));
  refreshCaptcha_->setAutoRaise(true);
  captchaRow->addWidget(refreshCaptcha_);
  captchaRow->addStretch(1);
  column->addLayout(captchaRow);
  column->addSpacing(6);
  captcha_ = addFormField(column, QStringLiteral("captcha"), &captchaError_, holder);
  // The terms link opens the same address as the login screen's terms link.
  column->addWidget(makeLink(QStringLiteral("terms_of_user"), termsOfUseUrl(), holder), 0, Qt::AlignLeft);
  column->addSpacing(8);
  registerButton_ = new LoadingButton(AppIcon::CheckCircle, translate(QStringLiteral("register")), holder);
  registerButton_->setObjectName(QStringLiteral("registerButton"));
  registerButton_->setColors(QColor(0x19, 0x76, 0xd2), Qt::white);
  column->addWidget(registerButton_);
  column->addStretch(1);
  layout->addWidget(scroll, 1);
  setTabOrder(fullName_, username_);
  setTabOrder(username_, password_);
  setTabOrder(password_, email_);
  setTabOrder(email_, captcha_);
  // Enter in the first four fields moves focus along the tab order set above; only Enter in the
  // captcha field submits.
  for (QLineEdit* field : {fullName_, username_, password_, email_})
    connect(field, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  connect(captcha_, &QLineEdit::returnPressed, this, &RegisterScreen::submitForm);

  connect(refreshCaptcha_, &QToolButton::clicked, this, &RegisterScreen::loadCaptcha);
  connect(registerButton_, &QPushButton::clicked, this, &RegisterScreen::submitForm);
  connect(vm_, &ViewModel::changed, this, &RegisterScreen::redraw);
  // After the first frame, so the screen shows at once.
  QTimer::singleShot(0, this, &RegisterScreen::loadCaptcha);
  redraw();
}

void RegisterScreen::loadCaptcha() {
  // Each fetch uses its own model, parented to this screen and deleted after its answer, so
  // overlapping refreshes share no state and the last answer to arrive is the one kept.
  auto* captcha = new CaptchaViewModel(this);
  captcha->loadCaptcha().then(this, [this, captcha](const std::optional<Json>& answer) {
    captcha->deleteLater();
    if (!answer || !Navigator::isMounted(this)) return;
    const QString img = JsonUtil::text(*answer, "img");
    QImage picture;
    // The picture may come behind a "data:...;base64," prefix.
    picture.loadFromData(QByteArray::fromBase64(img.split(QLatin1Char(',')).last().toLatin1()));
    captchaImage_ = picture;
    const auto key = answer->find("key");
    // An absent or null "key" gives no key, and submitForm then sends a null "captcha_key".
    captchaKey_ = key != answer->end() && !key->is_null() ? std::optional<QString>(JsonUtil::text(*answer, "key")) : std::nullopt;
    redraw();
  });
}

bool RegisterScreen::validate() {
  const struct {
    QLineEdit* field;
    QLabel* error;
    RegisterField kind;
  } checks[] = {{fullName_, fullNameError_, RegisterField::FullName},
                {username_, usernameError_, RegisterField::Username},
                {password_, passwordError_, RegisterField::Password},
                {email_, emailError_, RegisterField::Email},
                {captcha_, captchaError_, RegisterField::Captcha}};
  bool valid = true;
  // Every field is checked and its error line updated even after one fails, so all problems show
  // at once.
  for (const auto& check : checks) {
    const QString message = registerFieldError(check.kind, check.field->text());
    showFieldError(check.error, message);
    valid = valid && message.isEmpty();
  }
  return valid;
}

void RegisterScreen::submitForm() {
  // Ignored while a registration is running or while any field has an error.
  if (vm_->isLoading() || !validate()) return;
  // Values are trimmed, so surrounding spaces are not sent; "captcha_key" is a null value while no
  // key has been loaded.
  const QVariantMap fields = {
      {QStringLiteral("name"), fullName_->text().trimmed()},
      {QStringLiteral("username"), username_->text().trimmed()},
      {QStringLiteral("email"), email_->text().trimmed()},
      {QStringLiteral("password"), password_->text().trimmed()},
      {QStringLiteral("phone"), phone_.trimmed()},
      {QStringLiteral("captcha"), captcha_->text().trimmed()},
      {QStringLiteral("captcha_key"), captchaKey_ ? QVariant(*captchaKey_) : QVariant()},
  };
  vm_->submit(fields).then(this, [this](const NotifyBack& result) {
    if (!Navigator::isMounted(this)) return;
    // Every answer spends the captcha: the next try needs a new one.
    loadCaptcha();
    if (result.status) {
      // The captcha was already refetched above; resetForm clears only the typed text and the
      // phone.
      resetForm();
      UIHelpers::showSnackBar(this, true, result.message);
      if (Navigator* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/user"));
    } else {
      UIHelpers::showSnackBar(this, false, result.message);
    }
  });
}

void RegisterScreen::resetForm() {
  for (QLineEdit* field : {fullName_, username_, password_, email_, captcha_}) field->clear();
  phone_.clear();
}

void RegisterScreen::redraw() {
  // A key alone counts as a picture. The spinner therefore shows until the first answer that
  // carries an image or a key, and a failed first fetch leaves it spinning.
  const bool hasPicture = !captchaImage_.isNull() || captchaKey_.has_value();
  captchaSpinner_->setVisible(!hasPicture);
  captchaPicture_->setVisible(hasPicture);
  // The label's pixmap changes only when an image decoded; it is scaled to 48 pixels high inside
  // the 50-pixel label.
  if (!captchaImage_.isNull())
    captchaPicture_->setPixmap(QPixmap::fromImage(captchaImage_.scaledToHeight(48, Qt::SmoothTransformation)));
  registerButton_->setBusy(vm_->isLoading());
}

}  // namespace users
