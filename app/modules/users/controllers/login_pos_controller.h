#pragma once

#include <QVariantMap>
#include <optional>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"
#include "modules/users/services/account_requests.h"  // TokenRecordError

// The POS back-end login and its token. The POS hub's login step creates a fresh
// controller for each attempt, and only while no POS token is stored (see getToken).
class LoginPosController : public ViewModel {
  Q_OBJECT
 public:
  static constexpr const char* kTokenKey = "token_pos";

  // Read by the settings step of ApiGoLogin.
  bool posOnline = false;
  QString domain;        // setting "shop_api_domain", scheme included
  QString clientId;      // setting "shop_api_client"
  QString clientSecret;  // secret setting "shop_api_screct"
  // The stored account profile, once read.
  std::optional<QVariantMap> profile;

  // The POS login: replays the stored account profile's user name and password, with
  // the stored account token record (its JSON text, "" when none) as the "token" field,
  // to shop_api_domain + "/api/share/login". Checks in this order:
  //   "pos_online_config_error!" (pos_online off, nothing sent),
  //   "user_profile_empty" (no profile, or one without user name or password),
  //   "config_api_error" (the address is not http(s) with a host, nothing sent).
  // Then: "success" (data: the decoded answer; "token_pos" written), "api_backend_error"
  // (200 without "access_token"; data: the decoded answer), the server's error text for
  // another status, or "config_api_error" for anything that failed on the way.
  NotifyFuture ApiGoLogin();

  // The stored POS token record {"access_token", "refresh_token", "expires_at"}, or
  // nothing when none is stored. The expiry is not looked at: a stored token is sent as
  // it is. Throws TokenRecordError when the stored text is not a JSON object.
  static std::optional<Json> getToken();

  // Lets every POS back-end call (PosApi) send the token getToken reads; a record it
  // cannot read stops the call before anything is sent. Called once at start-up.
  static void registerTokenSource();
};
