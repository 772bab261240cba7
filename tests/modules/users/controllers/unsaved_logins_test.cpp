/*
 * Tests that each login, registration and logout path reports failure, not success, when
 * SecureStore can no longer save, and that the old account records stay as they were. Each test
 * first seeds the old token and profile, then calls refuseSecureStoreWrites, and only then makes
 * the fake server answer successfully. The checks compare exact stored text, so even a partial
 * write of the new account shows. The store still answers reads from what it already holds, which
 * is why the old records can be read back afterward.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "config/async.h"
#include "config/preferences.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "modules/users/controllers/login_controller.h"
#include "modules/users/controllers/login_forum_controller.h"
#include "modules/users/controllers/login_pos_controller.h"
#include "modules/users/viewmodels/register_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// The account already stored before the failing calls, compared as exact text.
const QString kOldToken = QStringLiteral(R"({"access_token":"OLD","refresh_token":null,"expires_at":99})");
const QString kOldProfile = QStringLiteral(R"({"id":1,"username":"lan","password":"pw"})");
// A different user from the old profile, so any half-written result would show as a mixed account.
const QByteArray kUser = R"("user":{"id":2,"name":"Mai","username":"mai","email":"m@x.vn","status":1,"phone":"09","balance":0,"locale":"vi"})";

QString stored(const char* key) { return SecureStore::instance().readText(QString::fromLatin1(key)); }

// The store keeps what it has read, but its data file can no longer be replaced (a full
// or read-only disk): every later write or removal is refused.
void refuseSecureStoreWrites(TestEnv& env) {
  // A successful write first, so the store has its data loaded and its file on disk before the
  // file is taken away.
  QVERIFY(SecureStore::instance().write("loaded", "1"));
  const QString data = env.path("secure/secure_store.bin");
  QVERIFY(QFile::remove(data));
  // A non-empty directory now sits at the file's path, so the data file cannot be written back
  // there.
  QVERIFY(QDir().mkpath(data + "/blocked"));
  // Confirms that writes now fail before any test relies on it.
  QVERIFY(!SecureStore::instance().write("probe", "x"));
}
}  // namespace

// Logins, registration and logout when the secure store refuses to keep what they got:
// a failure, never a success, and the stored account stays whole.
class UnsavedLoginsTest : public QObject {
  Q_OBJECT

  static void accountServer(TestEnv& env, const FakeServer& server) {
    // Both account and community settings, since communityAndPosLogins uses both servers.
    env.setInstallSettings({{"account_server_url", server.baseUrl()},
                            {"account_client_id", "id"},
                            {"account_client_secret", "s"},
                            {"community_server_url", server.baseUrl()},
                            {"community_client_id", "c-id"},
                            {"community_client_secret", "c-s"}});
  }
  static void storeOldAccount() {
    QVERIFY(SecureStore::instance().write("token_pay", kOldToken));
    QVERIFY(SecureStore::instance().write("profile", kOldProfile));
  }
  static void oldAccountIsUntouched() {
    QCOMPARE(stored("token_pay"), kOldToken);
    QCOMPARE(stored("profile"), kOldProfile);
  }

 private Q_SLOTS:
  void accountLoginAndRegistration() {
    TestEnv env;
    FakeServer server;
    accountServer(env, server);
    server.reply(QStringLiteral("/api/share/login"), 200, R"({"access_token":"NEW","expires_in":60,)" + kUser + "}");
    server.reply(QStringLiteral("/api/share/register"), 200, R"({"access_token":"NEW",)" + kUser + "}");
    // Language and locale are set so the registration passes its preference check and reaches the
    // server.
    Preferences::instance().setValue("language", "vi");
    Preferences::instance().setValue("locale", "vi_VN");
    storeOldAccount();
    refuseSecureStoreWrites(env);

    const NotifyBack login = awaitFuture(LoginController::ApiGoLogin("mai", "pw2"));
    QVERIFY(!login.status);
    // The store failure has its own message, distinct from the network failure messages.
    QCOMPARE(login.message, QStringLiteral("login_not_kept"));
    oldAccountIsUntouched();

    RegisterViewModel vm;
    const QVariantMap fields{{"name", "Mai"},  {"username", "mai"},    {"email", "m@x.vn"},    {"password", "pw2"},
                             {"phone", "09"},  {"captcha", "ab"},      {"captcha_key", "K"}};
    const NotifyBack registered = awaitFuture(vm.submit(fields));
    QVERIFY(!registered.status);
    // Registration reports its own message and still clears isLoading on this path.
    QCOMPARE(registered.message, QStringLiteral("register_login_not_kept"));
    QVERIFY(!vm.isLoading());
    oldAccountIsUntouched();
  }

  void communityAndPosLogins() {
    TestEnv env;
    FakeServer server;
    accountServer(env, server);
    // Only the POS online flag and domain are set here; both POS and community logins replay the
    // old profile.
    env.setSetting(QStringLiteral("pos_online"), QStringLiteral("1"));
    env.setSetting(QStringLiteral("shop_api_domain"), server.baseUrl());
    server.reply(QStringLiteral("/api/share/app-login"), 200, R"({"access_token":"F1"})");
    server.reply(QStringLiteral("/api/share/login"), 200, R"({"access_token":"P1"})");
    storeOldAccount();
    refuseSecureStoreWrites(env);

    LoginForumController forum;
    const NotifyBack community = awaitFuture(forum.ApiGoLogin());
    QCOMPARE(community.message, QStringLiteral("login_not_kept"));
    QVERIFY(!community.status);
    // No community token can be read back after the failed save.
    QVERIFY(!LoginForumController::getToken());

    LoginPosController pos;
    const NotifyBack posLogin = awaitFuture(pos.ApiGoLogin());
    QCOMPARE(posLogin.message, QStringLiteral("login_not_kept"));
    QVERIFY(!posLogin.status);
    QVERIFY(!LoginPosController::getToken());
  }

  void logoutThatCannotDeleteTheTokensFails() {
    TestEnv env;
    FakeServer server;
    accountServer(env, server);
    server.reply(QStringLiteral("/api/share/logout"), 200, "{}");
    storeOldAccount();
    // A POS token is seeded too, to check that logout removes none of the records when it cannot
    // remove all of them.
    QVERIFY(SecureStore::instance().write("token_pos", kOldToken));
    refuseSecureStoreWrites(env);

    const QVariantMap result = awaitFuture(LoginController::logout());
    // The server accepted the logout, yet no success is reported because the records could not be
    // deleted.
    QVERIFY(!result.contains("success"));
    QVERIFY2(result.value("error").toString().startsWith(QStringLiteral("❌ Lỗi logout: ")),
             qPrintable(result.value("error").toString()));
    // Nothing was deleted: the stored identity is still one whole account.
    oldAccountIsUntouched();
    QCOMPARE(stored("token_pos"), kOldToken);
  }
};

POS_TEST(UnsavedLoginsTest)
#include "unsaved_logins_test.moc"
