#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QAction;
class LoadingButton;
class RouteContext;

namespace users {

class LoginViewModel;

// "/login": the account login form with the users module's left bar.
class Login : public QWidget {
  Q_OBJECT
 public:
  explicit Login(RouteContext& ctx, QWidget* parent = nullptr);

 private:
  void submit();
  void redraw();
  bool validate();

 public:
  QAction* passwordEye() const { return eye_; }

  LoginViewModel* vm_;
  QLineEdit* username_;
  QLineEdit* password_;
  QAction* eye_;
  QLabel* usernameError_;
  QLabel* passwordError_;
  LoadingButton* loginButton_;
  QPushButton* registerButton_;
};

}  // namespace users
