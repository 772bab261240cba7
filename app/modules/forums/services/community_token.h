#pragma once

#include <QObject>
#include <QString>

#include "config/async.h"

namespace posts {

// The community access token for a request that needs one (the post download, a
// comment). With no token stored, the community login replays the stored account first
// and the store is read again. An expired token is not renewed: it gives
// (false, "token_expired_please_login_again") and the caller sends nothing.
// (true, "login_success", access token); a failed login gives its own message after
// `loginFailurePrefix`; still no token after it, or a damaged record, gives
// (false, "token_error_please_login_again"). Continuations run on `context`.
NotifyFuture validCommunityToken(QObject* context, const QString& loginFailurePrefix = {});

}  // namespace posts
