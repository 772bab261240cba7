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
  // the server's error text, "login_not_kept" when the secure store refused the records,
  // or "no_internet" (data: the error).
  static NotifyFuture ApiGoLogin(const QString& username, const QString& password);

  // {"success": true, "message": "Logout thành công"} when the server accepted the logout
  // and every stored identity is deleted, else {"error": text}.
  static QFuture<QVariantMap> logout();

  // Writes the account token record and its profile in one sealing of the secure store:
  // both or neither, so they always belong to one account. False when it refused.
  static bool storeAccount(const Json& token, const Json& profile);

  // Deletes "token_pay", "token_forum", "token_chat", "token_pos" and "profile" together;
  // false (and nothing deleted) when the secure store could not be written.
  static bool clearToken();

  // The stored account token record, or nothing. Throws TokenRecordError when the
  // stored text is not a JSON object.
  static std::optional<Json> getToken();
};
