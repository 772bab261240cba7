#pragma once

#include <QFuture>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/view_model.h"

// The account login state of the account page, and the stored account profile for the
// sell screen (which reads its "id"). Silent once disposed.
class AuthViewModel : public ViewModel {
  Q_OBJECT
 public:
  bool isLoggedIn = false;

  // Logged in while an account token is stored whose status is not expired. A damaged
  // record counts as none.
  void checkLoginStatus();
  // The token status record of the account token: access_token, refresh_token,
  // expires_at (whole), expiresIn, isExpired. Nothing when none is stored; throws
  // TokenRecordError when the stored text is not a JSON object.
  static std::optional<QVariantMap> loadToken();
  // The account token record as stored, or nothing; throws as loadToken.
  static std::optional<Json> getToken();
  // The stored account profile, or nothing; throws as loadToken.
  std::optional<QVariantMap> getUser() const;
  // Logs out of the account server and finishes when it has answered, whatever it said
  // (a refused logout keeps the stored tokens). The account page then shows "/login"
  // alone on its navigator.
  QFuture<void> logout();
};
