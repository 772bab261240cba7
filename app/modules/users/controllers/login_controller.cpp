/*
 * Talks to the account server for login and logout, and keeps the login in the secure store. Login
 * posts a password grant, checks the answer step by step, and writes the token and profile records
 * together. Logout sends the stored access token as a bearer and, once the server accepts it,
 * removes every stored token and the profile. Failures come back as values, NotifyBack failures or
 * an "error" map, not as exceptions.
 */
#include "modules/users/controllers/login_controller.h"

#include <QNetworkRequest>

#include "config/secure_store.h"
#include "modules/users/services/account_requests.h"

using namespace AccountRequests;

NotifyFuture LoginController::ApiGoLogin(const QString& username, const QString& password) {
  const Server server = accountServer();
  // Without a usable server configuration no request is sent, and the missing part is passed on as
  // the detail.
  if (!server.ok()) return readyNotify(NotifyBack::fail(QStringLiteral("no_internet"), {}, server.missing));
  // OAuth password-grant form fields, with the client credentials taken from the server
  // configuration.
  const Fields fields = {
      {QStringLiteral("grant_type"), QStringLiteral("password")},
      {QStringLiteral("client_id"), server.clientId},
      {QStringLiteral("client_secret"), server.clientSecret},
      {QStringLiteral("username"), username},
      {QStringLiteral("password"), password},
      {QStringLiteral("scope"), QStringLiteral("*")},
  };
  // The password is captured so the profile record can be built from it once the answer arrives.
  return postForm(server.url(QStringLiteral("/api/share/login")), fields).then([password](const Network::Reply& reply) {
    // No answer at all is reported as "no_internet" with the transport error as detail, and a
    // non-200 answer reports the error text parsed from the body.
    if (!reply.answered) return NotifyBack::fail(QStringLiteral("no_internet"), {}, reply.error);
    if (reply.status != 200) return NotifyBack::fail(accountErrorText(reply.body));
    const Json answer = JsonUtil::parse(reply.body);
    if (answer.is_discarded() || !answer.is_object())
      return NotifyBack::fail(QStringLiteral("no_internet"), {}, QStringLiteral("the answer is not a JSON object"));
    // A JSON object without "access_token" gets its own failure key, separate from a malformed
    // answer.
    if (!answer.contains("access_token")) return NotifyBack::fail(QStringLiteral("api_backend_no_have_token"));
    try {
      // Both records are made before either is written.
      const Json token = tokenRecord(answer);
      const Json profile = profileRecord(answer, password);
      if (!storeAccount(token, profile)) return NotifyBack::fail(QStringLiteral("login_not_kept"));
      return NotifyBack::ok(QStringLiteral("login_success"), JsonUtil::toVariant(token));
    } catch (const std::exception& e) {
      return NotifyBack::fail(QStringLiteral("no_internet"), {}, QString::fromUtf8(e.what()));
    }
  });
}

QFuture<QVariantMap> LoginController::logout() {
  const auto token = readRecordOrNone(QString::fromLatin1(kTokenPay));
  // Without a stored token there is nothing to send, so no request is made.
  if (!token) return readyFuture(QVariantMap{{QStringLiteral("error"), QStringLiteral("Chưa login")}});
  const QString failed = QStringLiteral("❌ Lỗi logout: ");
  const Server server = accountServer();
  if (!server.ok()) return readyFuture(QVariantMap{{QStringLiteral("error"), failed + server.missing}});

  QNetworkRequest request(server.url(QStringLiteral("/api/share/logout")));
  request.setRawHeader("Accept", "application/json");
  // The bearer value is the access_token field of the stored token record.
  request.setRawHeader("Authorization", "Bearer " + JsonUtil::text(*token, "access_token").toUtf8());
  return Network::send("POST", request).then([failed](const Network::Reply& reply) {
    if (!reply.answered) return QVariantMap{{QStringLiteral("error"), failed + reply.error}};
    if (reply.status != 200) return QVariantMap{{QStringLiteral("error"), grantErrorText(reply.body)}};
    // Tokens that stay stored keep the user logged in: that is no logout.
    if (!clearToken())
      return QVariantMap{{QStringLiteral("error"), failed + QStringLiteral("không xoá được đăng nhập đã lưu trên máy này")}};
    return QVariantMap{{QStringLiteral("success"), true}, {QStringLiteral("message"), QStringLiteral("Logout thành công")}};
  });
}

bool LoginController::storeAccount(const Json& token, const Json& profile) {
  // Both records are handed to one apply call, whose single result tells whether the login was
  // kept.
  return SecureStore::instance().apply({{QString::fromLatin1(kTokenPay), JsonUtil::dump(token)},
                                        {QString::fromLatin1(kProfile), JsonUtil::dump(profile)}});
}

bool LoginController::clearToken() {
  QMap<QString, std::optional<QString>> removals;
  // A nullopt value marks a key for removal; all four token keys and the profile are cleared in
  // the same apply call.
  for (const char* key : {kTokenPay, kTokenForum, kTokenChat, kTokenPos, kProfile})
    removals.insert(QString::fromLatin1(key), std::nullopt);
  return SecureStore::instance().apply(removals);
}

// Only the kTokenPay record is read; the other token keys are not consulted.
std::optional<Json> LoginController::getToken() { return readRecord(QString::fromLatin1(kTokenPay)); }
