#pragma once

#include <QWidget>

class AuthPosInvoiceViewModel;
class QLabel;
class QPushButton;
class QStackedWidget;
class RouteContext;

namespace api {

// "/pos-api": the e-invoice provider account. Logged out: "Đăng nhập" opens
// "/pos-api-login". Logged in: the template lookup, the test draft, the USB token check
// and "logout". A stored token counts as logged in even when it has expired.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  QPushButton* loginButton() const { return login_; }
  QPushButton* lookupButton() const { return lookup_; }
  QPushButton* draftButton() const { return draft_; }
  QPushButton* tokenButton() const { return token_; }
  QPushButton* logoutButton() const { return logout_; }
  bool showsLoggedIn() const;

 private:
  void redraw();
  void openLogin();
  void checkToken();

  AuthPosInvoiceViewModel* auth_;
  QStackedWidget* pages_;
  QPushButton* login_;
  QPushButton* lookup_;
  QPushButton* draft_;
  QPushButton* token_;
  QPushButton* logout_;
};

}  // namespace api
