#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/async.h"
#include "config/json.h"

// The account server's login and logout, and the deletion of every stored identity.
// The secure-store keys of the three servers and of the account profile live here.
class LoginController {
 public:
  static constexpr const char* kTokenPay = "token_pay";
  static constexpr const char* kTokenForum = "token_forum";
  static constexpr const char* kTokenChat = "token_chat";
  static constexpr const char* kTokenPos = "token_pos";
  static constexpr const char* kProfile = "profile";

  // The account login with the trimmed user name and password. A 200 answer is checked
  // whole (an access token, a numeric or absent "expires_in", a "user" object) before
  // "token_pay" and "profile" are written, so the two always belong to one account.
  // Results: "login_success" (data: the token record as a map), "api_backend_no_have_token",
  // the server's error text, or "no_internet" (data: the error).
  static NotifyFuture ApiGoLogin(const QString& username, const QString& password);

  // {"success": true, "message": "Logout thành công"} when the server accepted the logout
  // (every stored identity is then deleted), else {"error": text} with nothing deleted.
  static QFuture<QVariantMap> logout();

  // Deletes "token_pay", "token_forum", "token_chat", "token_pos" and "profile".
  static void clearToken();

  // The stored account token record, or nothing. Throws TokenRecordError when the
  // stored text is not a JSON object.
  static std::optional<Json> getToken();
};
