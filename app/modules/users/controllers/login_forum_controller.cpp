/*
 * Reads the stored community token and logs in to the community server by replaying the account
 * profile's user name and password with the account access token. registerCommunityLogin gives the
 * community requests two callbacks. One reads the token status through loadToken. The other runs
 * ApiGoLogin on a controller parented to the caller's context. ApiGoLogin reads the profile and
 * the account token, builds the password-grant form and posts it. It writes the answer's token
 * record under "token_forum" only for a 200 answer that has an access token.
 */
#include "modules/users/controllers/login_forum_controller.h"

#include "config/clock.h"
#include "config/secure_store.h"
#include "config/token_view.h"
#include "modules/forums/services/community_token.h"
#include "modules/users/controllers/login_controller.h"
#include "modules/users/services/account_requests.h"

using namespace AccountRequests;

std::optional<Json> LoginForumController::getToken() {
  // A damaged record throws TokenRecordError up to the caller; only the reader set up in
  // registerCommunityLogin turns it into none.
  return readRecord(QString::fromLatin1(LoginController::kTokenForum));
}

std::optional<QVariantMap> LoginForumController::loadToken() {
  const auto record = getToken();
  if (!record) return std::nullopt;
  // The status is worked out against the clock at the moment of the call, so the same stored
  // record can read as fresh now and as expired later.
  return TokenView::of(*record, Clock::nowSecs());
}

void LoginForumController::registerCommunityLogin() {
  posts::CommunityLogin login;
  login.storedToken = []() -> std::optional<QVariantMap> {
    try {
      // A damaged community record looks the same as no record to the community requests.
      return loadToken();
    } catch (const TokenRecordError&) {
      return std::nullopt;
    }
  };
  login.login = [](QObject* context) {
    // Owned by the caller's context, so a login still running when it goes is ended.
    auto* controller = new LoginForumController;
    controller->setParent(context);
    // Continuing on the context means the continuation is skipped when the context goes first; the
    // parent link then deletes the controller instead of deleteLater.
    return controller->ApiGoLogin().then(context, [controller](const NotifyBack& result) {
      controller->deleteLater();
      return result;
    });
  };
  posts::setCommunityLogin(std::move(login));
}

NotifyFuture LoginForumController::ApiGoLogin() {
  const auto failed = [] { return NotifyBack::fail(QStringLiteral("serve_backend_error")); };
  // Both reads count a damaged record as absent: a damaged account token ends as "user_not_login",
  // and a damaged profile ends as "serve_backend_error" below.
  const auto stored = readRecordOrNone(QString::fromLatin1(LoginController::kProfile));
  const auto account = readRecordOrNone(QString::fromLatin1(LoginController::kTokenPay));
  if (!account) return readyNotify(NotifyBack::fail(QStringLiteral("user_not_login")));
  // profile is set only when a profile is stored; otherwise it keeps what it held before.
  if (stored) profile = JsonUtil::toVariant(*stored).toMap();
  safeNotify();

  // Only string values count. A number or null under the key gives nothing, which stops the login
  // before anything is sent.
  const auto textOf = [](const std::optional<Json>& object, const char* key) -> std::optional<QString> {
    if (!object || !object->contains(key) || !(*object)[key].is_string()) return std::nullopt;
    return JsonUtil::str((*object)[key].get<std::string>());
  };
  const auto accessToken = textOf(account, "access_token");
  const auto username = textOf(stored, "username");
  const auto password = textOf(stored, "password");
  const Server server = communityServer();
  if (!accessToken || !username || !password || !server.ok()) return readyNotify(failed());

  const Fields fields = {
      {QStringLiteral("grant_type"), QStringLiteral("password")},
      {QStringLiteral("client_id"), server.clientId},
      {QStringLiteral("client_secret"), server.clientSecret},
      {QStringLiteral("username"), *username},
      {QStringLiteral("password"), *password},
      {QStringLiteral("scope"), QStringLiteral("*")},
      {QStringLiteral("token"), *accessToken},
  };
  // This continuation has no context object, so it runs even if the controller is gone; it uses
  // only the captured failed and the secure store.
  return postForm(server.url(QStringLiteral("/api/share/app-login")), fields).then([failed](const Network::Reply& reply) {
    if (!reply.answered) return failed();
    const Json answer = JsonUtil::parse(reply.body);
    if (answer.is_discarded() || !answer.is_object()) return failed();
    // The answer's own "message" when it is set; one that is not a text is no message.
    const auto messageOr = [&](const char* fallback) {
      const auto it = answer.find("message");
      if (it == answer.end() || it->is_null()) return NotifyBack::fail(QString::fromLatin1(fallback));
      if (!it->is_string()) return failed();
      return NotifyBack::fail(JsonUtil::str(it->get<std::string>()));
    };
    // Example: a 401 with {"message":"bad"} gives "bad". Without a message, or with a null one, it
    // gives "server_error". A numeric message gives "serve_backend_error".
    if (reply.status != 200) return messageOr("server_error");
    // Only an absent or null access_token is a refusal; any other value goes on to be stored.
    if (!answer.contains("access_token") || answer["access_token"].is_null()) return messageOr("serve_back_no_token");
    // When tokenRecord throws BadAnswer (an unusable "expires_in"), nothing is written and the
    // result is "serve_backend_error".
    try {
      if (!SecureStore::instance().write(QString::fromLatin1(LoginController::kTokenForum),
                                         JsonUtil::dump(tokenRecord(answer))))
        return NotifyBack::fail(QStringLiteral("login_not_kept"));
    } catch (const std::exception&) {
      return failed();
    }
    return NotifyBack::ok(QStringLiteral("login_success"));
  });
}
