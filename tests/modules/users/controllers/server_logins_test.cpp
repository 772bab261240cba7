/*
 * Tests LoginPosController and LoginForumController, which log into the shop POS server and the
 * community server by replaying the username and password from the stored profile. The POS login
 * makes its checks in turn (online flag, profile, domain) and sends nothing while any of them
 * fails. Each controller is a fresh instance per call, and each test checks both the message and
 * the form the fake server received. A successful login stores its own token record, which is read
 * back through getToken or loadToken.
 */
#include <QTest>

#include "config/async.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "modules/users/controllers/login_forum_controller.h"
#include "modules/users/controllers/login_pos_controller.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// The account login record: the POS login sends this whole text as its token field, the community
// login only its access_token.
const QString kAccountToken = QStringLiteral(R"({"access_token":"ACC","refresh_token":null,"expires_at":99})");
// The '+' in the password checks that the replayed value survives form encoding.
const QString kProfile = QStringLiteral(R"({"id":1,"username":"lan","password":"pw+1"})");

// Decodes the first field with that name; "<absent>" tells a missing field apart from one sent
// empty.
QString formValue(const QByteArray& body, const QString& key) {
  for (const QByteArray& part : body.split('&'))
    if (QUrl::fromPercentEncoding(part.left(part.indexOf('='))) == key)
      return QUrl::fromPercentEncoding(part.mid(part.indexOf('=') + 1));
  return QStringLiteral("<absent>");
}
}  // namespace

// The POS and community logins, which replay the stored account profile.
class ServerLoginsTest : public QObject {
  Q_OBJECT

  static void posSettings(TestEnv& env, const QString& domain, bool online = true) {
    // The online flag is kept as the text "1" or "0".
    env.setSetting(QStringLiteral("pos_online"), online ? QStringLiteral("1") : QStringLiteral("0"));
    env.setSetting(QStringLiteral("shop_api_domain"), domain);
    env.setSetting(QStringLiteral("shop_api_client"), QStringLiteral("pos-client"));
    // The POS client secret is read from SecureStore under secretSettingKey, not from the plain
    // settings; the key name is used as it stands.
    SecureStore::instance().write(secretSettingKey(QStringLiteral("shop_api_screct")), QStringLiteral("pos-secret"));
  }

 private Q_SLOTS:
  void posLoginChecksInOrder() {
    TestEnv env;
    FakeServer server;
    // pos_online off comes first, even without a profile.
    posSettings(env, server.baseUrl(), false);
    LoginPosController off;
    // The online flag is checked first, so this fails the same way with no profile stored.
    QCOMPARE(awaitFuture(off.ApiGoLogin()).message, QStringLiteral("pos_online_config_error!"));

    posSettings(env, server.baseUrl());
    LoginPosController noProfile;
    QCOMPARE(awaitFuture(noProfile.ApiGoLogin()).message, QStringLiteral("user_profile_empty"));
    // A null password counts as an empty profile.
    SecureStore::instance().write("profile", R"({"username":"lan","password":null})");
    LoginPosController noPassword;
    QCOMPARE(awaitFuture(noPassword.ApiGoLogin()).message, QStringLiteral("user_profile_empty"));

    SecureStore::instance().write("profile", kProfile);
    // An empty domain, a bare host:port and an ftp URL are each refused before any request; only
    // the fake server's http URL gets through.
    for (const QString& domain : {QString(), QStringLiteral("127.0.0.1:8080"), QStringLiteral("ftp://shop.vn")}) {
      posSettings(env, domain);
      LoginPosController noHost;
      QCOMPARE(awaitFuture(noHost.ApiGoLogin()).message, QStringLiteral("config_api_error"));
    }
    // None of the refused attempts reached the server.
    QVERIFY(server.requests().isEmpty());
  }

  void posLoginSendsTheStoredRecords() {
    TestEnv env;
    FakeServer server;
    posSettings(env, server.baseUrl());
    SecureStore::instance().write("profile", kProfile);
    server.reply(QStringLiteral("/api/share/login"), 200, R"({"access_token":"POS","expires_in":10})");

    LoginPosController withoutAccount;
    NotifyBack result = awaitFuture(withoutAccount.ApiGoLogin());
    QVERIFY(result.status);
    QCOMPARE(result.message, QStringLiteral("success"));
    QCOMPARE(result.data.toMap().value("access_token").toString(), QStringLiteral("POS"));
    // With no account record the token field is still sent, as an empty value.
    QCOMPARE(formValue(server.lastRequest().body, "token"), QString());
    QCOMPARE(formValue(server.lastRequest().body, "client_secret"), QStringLiteral("pos-secret"));
    QCOMPARE(formValue(server.lastRequest().body, "password"), QStringLiteral("pw+1"));
    const auto token = LoginPosController::getToken();
    QVERIFY(token);
    QStringList keys;
    for (auto it = token->begin(); it != token->end(); ++it) keys << QString::fromStdString(it.key());
    // The stored record has exactly these keys in this order, with refresh_token present although
    // the reply had none; isExpired is not stored.
    QCOMPARE(keys, (QStringList{"access_token", "refresh_token", "expires_at"}));
    QVERIFY(!token->contains("isExpired"));

    SecureStore::instance().write("token_pay", kAccountToken);
    LoginPosController withAccount;
    awaitFuture(withAccount.ApiGoLogin());
    // The account record goes out verbatim as the token field.
    QCOMPARE(formValue(server.lastRequest().body, "token"), kAccountToken);
  }

  void posLoginStatuses_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // A 200 with no access token, a 200 that is not JSON and a text expires_in each fail with
    // their own message; a refusal shows error_description in place of message.
    QTest::newRow("200 without token") << 200 << QByteArray(R"({"ok":1})") << "api_backend_error";
    QTest::newRow("200 not JSON") << 200 << QByteArray("<html>") << "config_api_error";
    QTest::newRow("200 text expires_in") << 200 << QByteArray(R"({"access_token":"P","expires_in":"x"})") << "config_api_error";
    QTest::newRow("refused") << 401 << QByteArray(R"({"message":"m","error_description":"sai"})") << "sai";
  }
  void posLoginStatuses() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    posSettings(env, server.baseUrl());
    SecureStore::instance().write("profile", kProfile);
    server.reply(QStringLiteral("/api/share/login"), status, body);
    LoginPosController controller;
    const NotifyBack result = awaitFuture(controller.ApiGoLogin());
    QVERIFY(!result.status);
    QCOMPARE(result.message, message);
    // No failing row leaves a POS token behind.
    QVERIFY(!SecureStore::instance().containsKey("token_pos"));
  }

  void communityLogin() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"community_server_url", server.baseUrl()},
                            {"community_client_id", "c-id"},
                            {"community_client_secret", "c-secret"}});
    SecureStore::instance().write("profile", kProfile);
    LoginForumController noAccount;
    // A profile alone is not enough: the community login needs token_pay too.
    QCOMPARE(awaitFuture(noAccount.ApiGoLogin()).message, QStringLiteral("user_not_login"));

    // Registration may store a null access token: nothing to replay.
    SecureStore::instance().write("token_pay", R"({"access_token":null,"refresh_token":null,"expires_at":1})");
    LoginForumController nullToken;
    // A null access token stops the login before any request is sent.
    QCOMPARE(awaitFuture(nullToken.ApiGoLogin()).message, QStringLiteral("serve_backend_error"));
    QVERIFY(server.requests().isEmpty());

    SecureStore::instance().write("token_pay", kAccountToken);
    // A 200 that carries no access token passes the server's message on.
    server.reply(QStringLiteral("/api/share/app-login"), 200, R"({"message":"chưa kích hoạt"})");
    LoginForumController noToken;
    QCOMPARE(awaitFuture(noToken.ApiGoLogin()).message, QStringLiteral("chưa kích hoạt"));
    // Only the account's access_token is sent, together with the username from the profile.
    QCOMPARE(formValue(server.lastRequest().body, "token"), QStringLiteral("ACC"));
    QCOMPARE(formValue(server.lastRequest().body, "username"), QStringLiteral("lan"));

    server.reply(QStringLiteral("/api/share/app-login"), 500, "{}");
    LoginForumController refused;
    // A 500 gives a fixed message, not the body.
    QCOMPARE(awaitFuture(refused.ApiGoLogin()).message, QStringLiteral("server_error"));

    server.reply(QStringLiteral("/api/share/app-login"), 200, R"({"access_token":"F1"})");
    LoginForumController ok;
    const NotifyBack result = awaitFuture(ok.ApiGoLogin());
    QVERIFY(result.status);
    QCOMPARE(result.message, QStringLiteral("login_success"));
    // loadToken adds isExpired to the stored record when it reads it.
    QCOMPARE(LoginForumController::loadToken()->value("access_token").toString(), QStringLiteral("F1"));
    QCOMPARE(LoginForumController::loadToken()->value("isExpired").toBool(), false);
  }
};

POS_TEST(ServerLoginsTest)
#include "server_logins_test.moc"
