#pragma once

#include <QWidget>

class LoadingButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class RouteContext;

namespace api {

class LoginViewModel;

// "/pos-api-login": the e-invoice provider login. Closes with the login's NotifyBack on
// success; a failure leaves the form as it was. The password is never echoed or logged.
class LoginScreen : public QWidget {
  Q_OBJECT
 public:
  explicit LoginScreen(RouteContext& ctx, QWidget* parent = nullptr);

  QLineEdit* username() const { return username_; }
  QLineEdit* password() const { return password_; }
  QComboBox* provider() const { return provider_; }
  QCheckBox* remember() const { return remember_; }
  QCheckBox* autoLogin() const { return autoLogin_; }
  LoadingButton* loginButton() const { return login_; }
  QLabel* usernameError() const { return usernameError_; }
  QLabel* passwordError() const { return passwordError_; }
  QAction* passwordEye() const { return eye_; }

 private:
  void loadRemembered();
  bool validate();
  void submit();
  void redraw();

  LoginViewModel* vm_;
  QLineEdit* username_;
  QLineEdit* password_;
  QAction* eye_;
  QLabel* usernameError_;
  QLabel* passwordError_;
  QComboBox* provider_;
  QCheckBox* remember_;
  QCheckBox* autoLogin_;
  LoadingButton* login_;
};

}  // namespace api
