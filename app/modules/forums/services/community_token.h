#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "config/async.h"

namespace posts {

// The community login as the token's reader needs it. The login keeps the token in the
// users module, above this layer, and installs itself at start-up
// (LoginForumController::registerCommunityLogin). Until it is installed no token is
// found and no login runs.
struct CommunityLogin {
  // The token status record (see TokenView::of), or nothing; a damaged record counts as
  // none.
  std::function<std::optional<QVariantMap>()> storedToken;
  // Replays the stored account to get a community token; its continuations run on
  // `context`, and the login ends with it.
  std::function<NotifyFuture(QObject* context)> login;
};
void setCommunityLogin(CommunityLogin login);

// The community access token for a request that needs one (the post download, a
// comment). With no token stored, the community login replays the stored account first
// and the store is read again. An expired token is not renewed: it gives
// (false, "token_expired_please_login_again") and the caller sends nothing.
// (true, "login_success", access token); a failed login gives its own message after
// `loginFailurePrefix`; still no token after it, a damaged record or no login installed
// gives (false, "token_error_please_login_again"). Continuations run on `context`.
NotifyFuture validCommunityToken(QObject* context, const QString& loginFailurePrefix = {});

}  // namespace posts
