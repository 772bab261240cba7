#pragma once

#include <QVariantMap>
#include <optional>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

// The community server's login and token. The community's post and comment downloads
// run ApiGoLogin only while no community token is stored (getToken gives none), then read
// the token again. An expired community token stays until an account logout deletes it.
class LoginForumController : public ViewModel {
  Q_OBJECT
 public:
  // The stored account profile, once read.
  std::optional<QVariantMap> profile;

  // Replays the stored account profile's user name and password with the account access
  // token. Results: "user_not_login" (no account token, nothing sent), "login_success"
  // ("token_forum" written), the answer's "message" or "serve_back_no_token" (200
  // without a token), the answer's "message" or "server_error" (another status), and
  // "serve_backend_error" for anything that failed on the way.
  NotifyFuture ApiGoLogin();

  // The token status record of the community token (see TokenView::of), or nothing.
  // Throws TokenRecordError when the stored text is not a JSON object.
  static std::optional<QVariantMap> loadToken();
  // The community token record as stored, or nothing; throws as loadToken.
  static std::optional<Json> getToken();

  // Lets the community requests (posts::validCommunityToken) read the community token
  // with loadToken, a damaged record counting as none, and run ApiGoLogin on a fresh
  // controller when none is stored. Called once at start-up.
  static void registerCommunityLogin();
};
