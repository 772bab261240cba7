#include "modules/forums/services/community_token.h"

#include <optional>

#include "modules/users/controllers/login_forum_controller.h"
#include "modules/users/controllers/login_pos_controller.h"

namespace posts {

namespace {
// The token status record, or nothing; a damaged record counts as none.
std::optional<QVariantMap> storedToken() {
  try {
    return LoginForumController::loadToken();
  } catch (const TokenRecordError&) {
    return std::nullopt;
  }
}

NotifyBack judge(const std::optional<QVariantMap>& token) {
  if (!token) return NotifyBack::fail(QStringLiteral("token_error_please_login_again"));
  if (token->value(QStringLiteral("isExpired")).toBool())
    return NotifyBack::fail(QStringLiteral("token_expired_please_login_again"));
  return NotifyBack::ok(QStringLiteral("login_success"), token->value(QStringLiteral("access_token")).toString());
}
}  // namespace

NotifyFuture validCommunityToken(QObject* context, const QString& loginFailurePrefix) {
  if (const auto token = storedToken()) return readyNotify(judge(token));
  auto* login = new LoginForumController;
  login->setParent(context);
  return login->ApiGoLogin().then(context, [login, loginFailurePrefix](const NotifyBack& result) {
    login->deleteLater();
    if (!result.status) return NotifyBack::fail(loginFailurePrefix + result.message);
    return judge(storedToken());
  });
}

}  // namespace posts
