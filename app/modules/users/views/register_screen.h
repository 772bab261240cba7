#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class LoadingButton;
class BusyIndicator;
class RegisterViewModel;
class RouteContext;

namespace users {

// "/register": account registration with the captcha.
class RegisterScreen : public QWidget {
  Q_OBJECT
 public:
  explicit RegisterScreen(RouteContext& ctx, QWidget* parent = nullptr);

  // The captcha key of the picture shown, none until one has been loaded.
  const std::optional<QString>& captchaKey() const { return captchaKey_; }
  const QImage& captchaImage() const { return captchaImage_; }

  // Fetches a new captcha; a failed fetch keeps what is shown.
  void loadCaptcha();

 private:
  void submitForm();
  void resetForm();
  bool validate();
  void redraw();

  RegisterViewModel* vm_;
  QLineEdit* fullName_;
  QLineEdit* username_;
  QLineEdit* password_;
  QLineEdit* email_;
  QLineEdit* captcha_;
  QLabel* fullNameError_;
  QLabel* usernameError_;
  QLabel* passwordError_;
  QLabel* emailError_;
  QLabel* captchaError_;
  // The phone has no field: the form always sends it empty.
  QString phone_;
  QLabel* captchaPicture_;
  BusyIndicator* captchaSpinner_;
  QToolButton* refreshCaptcha_;
  LoadingButton* registerButton_;
  QImage captchaImage_;
  std::optional<QString> captchaKey_;
};

}  // namespace users
