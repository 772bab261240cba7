/*
 * Drives the e-invoice login form. The toggles set a flag and notify, login writes or removes the
 * remembered values according to those flags before calling the provider login, and
 * loginWithRemembered replays the stored credentials without the form. Both logins reduce the
 * outcome to "login_success" or the provider login's failure.
 */
#include "modules/pos/api/viewmodels/login_view_model.h"

#include <memory>

#include "config/secure_store.h"
#include "modules/pos/api/viewmodels/api_login_invoce_view_model.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"

namespace api {

namespace {
// keep true writes the value; false removes the key, so unticking "remember" clears credentials
// stored by an earlier login.
bool writeOrRemove(const char* key, bool keep, const QString& value) {
  SecureStore& store = SecureStore::instance();
  return keep ? store.write(QString::fromLatin1(key), value) : store.remove(QString::fromLatin1(key));
}
}  // namespace

NotifyFuture LoginViewModel::login(const QString& username, const QString& password, const QString& provider) {
  // The guard is captured by the continuation below, so it lasts until the provider's answer has
  // been handled; the early returns drop it at once.
  auto busy = std::make_shared<BusyGuard>(this);
  // && stops at the first failed write, leaving the later keys untouched; the auto-login key
  // follows its own flag, not rememberMe.
  const bool stored = writeOrRemove(EinvoiceStore::kUsername, rememberMe, username) &&
                      writeOrRemove(EinvoiceStore::kPassword, rememberMe, password) &&
                      writeOrRemove(EinvoiceStore::kAutoLogin, autoLogin, QStringLiteral("1"));
  if (!stored) return readyNotify(NotifyBack::fail(QStringLiteral("error"), QStringLiteral("secure store not writable")));
  // Only this provider has a login; reporting success for another one would leave the
  // shop believing it can issue invoices.
  if (provider != QLatin1String("viettel")) return readyNotify(NotifyBack::fail(QStringLiteral("provider_not_supported")));
  return ApiLoginInvoceViewModel::loginViettel(username, password).then(this, [busy](const NotifyBack& result) {
    // The message and catchError of a failure pass through unchanged; on success the provider's
    // "data" is dropped.
    if (!result.status) return NotifyBack::fail(result.message, result.catchError);
    return NotifyBack::ok(QStringLiteral("login_success"));
  });
}

NotifyFuture LoginViewModel::loginWithRemembered() {
  const auto username = EinvoiceStore::read(EinvoiceStore::kUsername);
  const auto password = EinvoiceStore::read(EinvoiceStore::kPassword);
  // Without either stored value no call is made.
  if (!username || !password) return readyNotify(NotifyBack::fail(QStringLiteral("error")));
  return ApiLoginInvoceViewModel::loginViettel(*username, *password).then([](const NotifyBack& result) {
    if (!result.status) return NotifyBack::fail(result.message, result.catchError);
    return NotifyBack::ok(QStringLiteral("login_success"));
  });
}

void LoginViewModel::toggleRememberMe(bool value) {
  rememberMe = value;
  safeNotify();
}

void LoginViewModel::toggleAutoLogin(bool value) {
  autoLogin = value;
  safeNotify();
}

void LoginViewModel::togglePasswordVisibility() {
  obscurePassword = !obscurePassword;
  safeNotify();
}

}  // namespace api
