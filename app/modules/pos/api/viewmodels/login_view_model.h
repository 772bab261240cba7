#pragma once

#include <QString>

#include "config/async.h"
#include "config/view_model.h"

namespace api {

// The e-invoice login form's state and its login. Namesakes in other modules are other
// classes, hence the namespace.
class LoginViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit LoginViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool rememberMe = false;
  bool autoLogin = false;
  bool obscurePassword = true;

  // Stores (or deletes) the remembered credentials and the auto-login choice first, so
  // they stand whatever the outcome, then logs in at the provider ("viettel"). Results:
  // (true, "login_success"); the provider login's failure; (false,
  // "provider_not_supported") for any other provider, which has no login of its own.
  NotifyFuture login(const QString& username, const QString& password, const QString& provider);
  // The provider login with the remembered credentials: (false, "error") without them.
  NotifyFuture loginAuto() { return loginWithRemembered(); }
  static NotifyFuture loginWithRemembered();

  void toggleRememberMe(bool value);
  void toggleAutoLogin(bool value);
  void togglePasswordVisibility();
};

}  // namespace api
