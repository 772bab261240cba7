/*
 * Runs the account login for the login screen and switches the password's visibility.
 */
#include "modules/users/viewmodels/login_view_model.h"

#include <memory>

#include "modules/users/controllers/login_controller.h"

namespace users {

NotifyFuture LoginViewModel::login() {
  const QString name = username.trimmed();
  const QString secret = password.trimmed();
  // Shared with the continuation, so the guard lives until the login result has been handled.
  auto busy = std::make_shared<BusyGuard>(this);
  return LoginController::ApiGoLogin(name, secret).then(this, [busy](const NotifyBack& result) {
    // The data fields are dropped, so a success's token record never reaches the screen.
    return NotifyBack{result.status, result.message, {}, {}};
  });
}

void LoginViewModel::togglePasswordVisibility() {
  obscurePassword = !obscurePassword;
  safeNotify();
}

}  // namespace users
