/*
 * Holds the installed community login in a function-local static and judges its stored token. A
 * missing token gives a token error, an expired one gives an expiry failure, and any other gives
 * success with its access_token. validCommunityToken judges a stored token at once; otherwise it
 * runs the login and judges the store read again.
 */
#include "modules/forums/services/community_token.h"

namespace posts {

namespace {
// Created on first use and empty until setCommunityLogin runs.
CommunityLogin& installed() {
  static CommunityLogin login;
  return login;
}

std::optional<QVariantMap> storedToken() {
  const CommunityLogin& login = installed();
  // With no reader installed, no token is found.
  return login.storedToken ? login.storedToken() : std::nullopt;
}

NotifyBack judge(const std::optional<QVariantMap>& token) {
  if (!token) return NotifyBack::fail(QStringLiteral("token_error_please_login_again"));
  if (token->value(QStringLiteral("isExpired")).toBool())
    return NotifyBack::fail(QStringLiteral("token_expired_please_login_again"));
  return NotifyBack::ok(QStringLiteral("login_success"), token->value(QStringLiteral("access_token")).toString());
}
}  // namespace

void setCommunityLogin(CommunityLogin login) { installed() = std::move(login); }

NotifyFuture validCommunityToken(QObject* context, const QString& loginFailurePrefix) {
  if (const auto token = storedToken()) return readyNotify(judge(token));
  const CommunityLogin& login = installed();
  if (!login.login) return readyNotify(judge(std::nullopt));
  return login.login(context).then(context, [loginFailurePrefix](const NotifyBack& result) {
    // A failed login keeps its own message behind the caller's prefix instead of the token error.
    if (!result.status) return NotifyBack::fail(loginFailurePrefix + result.message);
    return judge(storedToken());
  });
}

}  // namespace posts
