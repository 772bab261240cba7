#pragma once

#include <QFuture>
#include <QVariantMap>

#include "config/json.h"

namespace galleries {

// The file server's token (client-credentials grant), kept in the secure store under
// "token_client" as {"access_token", "refresh_token", "expires_at"}.
class AuthServiceClient {
 public:
  AuthServiceClient() = delete;

  static constexpr const char* kTokenKey = "token_client";

  // Requests a new token from "/oauth/token" and stores it; gives the record, or
  // {"error": text} (nothing stored then).
  static QFuture<Json> getClientToken();
  // The stored record; when none is stored (or its text is damaged), a new one.
  static QFuture<Json> getToken();
  // The token view of getToken's record with "token_domain" (the file server's address);
  // an empty map when there is nothing.
  static QFuture<QVariantMap> loadToken();
};

}  // namespace galleries
