#pragma once

#include <QVariantMap>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class AuthViewModel;
class RouteContext;

namespace users {

// "/user": the stored account, or the way to the login screen.
class Index : public QWidget {
  Q_OBJECT
 public:
  explicit Index(RouteContext& ctx, QWidget* parent = nullptr);

  const std::optional<QVariantMap>& user() const { return user_; }

 private:
  void loadUser();
  void checkLogin();
  void logout();
  void redraw();

  AuthViewModel* vm_;
  std::optional<QVariantMap> user_;
  QStackedWidget* pages_;
  QLabel* details_;
};

}  // namespace users
