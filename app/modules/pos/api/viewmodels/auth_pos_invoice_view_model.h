#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

// Secure-store keys of the e-invoice provider account. The provider's user name,
// password and tokens live only there: never in preferences, the database or a log line.
namespace EinvoiceStore {
inline constexpr auto kToken = "token_invoice";
inline constexpr auto kInvoiceInfo = "invoice_info";
inline constexpr auto kUsername = "username_invoice";
inline constexpr auto kPassword = "password_invoice";
inline constexpr auto kAutoLogin = "auto_login_invoice";
inline constexpr auto kDeviceId = "device_id";

std::optional<QString> read(const char* key);
// The stored JSON object of `key`; nothing when absent or not an object.
std::optional<Json> readObject(const char* key);
}  // namespace EinvoiceStore

// The shop's login state with the e-invoice provider and its token
// {"type": "viettel", "access_token", "refresh_token", "expires_at"} (whole seconds).
class AuthPosInvoiceViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AuthPosInvoiceViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool isLoggedIn = false;

  // The stored token record, or nothing when none is stored (a damaged text reads as an
  // empty record).
  static std::optional<Json> getToken();
  // {"access_token", "refresh_token", "expires_at", "expiresIn", "isExpired"} of the
  // stored record, or nothing. Expired when expires_at − now ≤ 0 or unreadable.
  static std::optional<QVariantMap> loadToken();
  // The access token to send: the stored one while it is valid; an expired one is
  // replaced by a new login with the remembered credentials (there is no refresh call).
  // Nothing when no token is stored or the renewal fails.
  static QFuture<std::optional<QString>> getValidAccessToken();

  // isLoggedIn = a token record is stored, expired or not.
  void checkLoginStatus();
  // Deletes the token; the remembered credentials and "invoice_info" stay.
  NotifyBack logout();
};
