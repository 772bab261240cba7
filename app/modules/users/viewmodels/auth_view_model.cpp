/*
 * Reports whether the account is logged in and gives out the stored account token status and
 * profile. loadToken rates the record from LoginController against the current clock. logout hands
 * off to LoginController and drops its result.
 */
#include "modules/users/viewmodels/auth_view_model.h"

#include "config/clock.h"
#include "config/token_view.h"
#include "modules/users/controllers/login_controller.h"
#include "modules/users/controllers/login_pos_controller.h"
#include "modules/users/services/account_requests.h"

void AuthViewModel::checkLoginStatus() {
  std::optional<QVariantMap> status;
  try {
    status = loadToken();
  } catch (const TokenRecordError&) {
    status.reset();
  }
  // The read finishes before the disposed check, so a disposed model neither changes isLoggedIn
  // nor notifies.
  if (isDisposed()) return;
  // A status without "isExpired" reads as false and so counts as logged in.
  isLoggedIn = status && !status->value(QStringLiteral("isExpired")).toBool();
  safeNotify();
}

std::optional<QVariantMap> AuthViewModel::loadToken() {
  const auto record = getToken();
  if (!record) return std::nullopt;
  return TokenView::of(*record, Clock::nowSecs());
}

std::optional<Json> AuthViewModel::getToken() { return LoginController::getToken(); }

std::optional<QVariantMap> AuthViewModel::getUser() const {
  const auto profile = AccountRequests::readRecord(QString::fromLatin1(LoginController::kProfile));
  if (!profile) return std::nullopt;
  return JsonUtil::toVariant(*profile).toMap();
}

QFuture<void> AuthViewModel::logout() {
  // Listeners are notified before the logout request starts, not when it finishes.
  safeNotify();
  return LoginController::logout().then([](const QVariantMap&) {});
}
