/*
 * Tests AuthViewModel's reading of the stored token and profile, RegisterViewModel's registration
 * and CaptchaViewModel's captcha fetch. loadToken turns token_pay into a five-entry status whose
 * expiresIn and isExpired are worked out against the fixed clock, and checkLoginStatus sets
 * isLoggedIn from it. Registration needs the language and locale preferences and a captcha key
 * before it sends anything. On success it stores both a token record and a profile.
 */
#include <QTest>

#include "config/async.h"
#include "config/clock.h"
#include "config/preferences.h"
#include "config/secure_store.h"
#include "modules/users/controllers/login_pos_controller.h"
#include "modules/users/viewmodels/auth_view_model.h"
#include "modules/users/viewmodels/captcha_view_model.h"
#include "modules/users/viewmodels/register_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
constexpr qint64 kNow = 1'700'000'000;
struct FixedClock {
  // The extra 999 ms are dropped, so the time left is expires_at minus 1700000000.
  FixedClock() { Clock::setSource([] { return kNow * 1000 + 999; }); }
  ~FixedClock() { Clock::setSource({}); }
};

QVariantMap registrationFields() {
  return {{"name", "Lan Anh"}, {"username", "lanan"}, {"email", "l@x.vn"}, {"password", "secret1"},
          {"phone", ""},       {"captcha", "ab12"},   {"captcha_key", "K-1"}};
}
}  // namespace

class AuthViewModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void loadToken_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QVariant>("expiresIn");
    QTest::addColumn<bool>("expired");
    // One second left is still valid; at exactly zero the token counts as expired.
    QTest::newRow("one second left") << QString(R"({"expires_at":%1})").arg(kNow + 1) << QVariant(1LL) << false;
    QTest::newRow("zero seconds left") << QString(R"({"expires_at":%1})").arg(kNow) << QVariant(0LL) << true;
    // Digits stored as text are read as a number.
    QTest::newRow("digits as text") << QString(R"({"expires_at":"%1"})").arg(kNow + 50) << QVariant(50LL) << false;
    // The fraction is cut, so 1700000000.9 leaves 0 seconds and is expired.
    QTest::newRow("fraction cut") << QString(R"({"expires_at":%1.9})").arg(kNow) << QVariant(0LL) << true;
    // A non-numeric, missing or list expires_at gives a null expiresIn and counts as expired.
    QTest::newRow("text not a number") << QString(R"({"expires_at":"soon"})") << QVariant() << true;
    QTest::newRow("absent") << QString(R"({"access_token":"a"})") << QVariant() << true;
    QTest::newRow("a list") << QString(R"({"expires_at":[1]})") << QVariant() << true;
  }
  void loadToken() {
    QFETCH(QString, record);
    QFETCH(QVariant, expiresIn);
    QFETCH(bool, expired);
    TestEnv env;
    FixedClock clock;
    SecureStore::instance().write("token_pay", record);
    const auto status = AuthViewModel::loadToken();
    QVERIFY(status);
    // The status has five entries in every row, whatever the record holds.
    QCOMPARE(status->size(), 5);
    QCOMPARE(status->value("expiresIn").isNull(), expiresIn.isNull());
    if (!expiresIn.isNull()) QCOMPARE(status->value("expiresIn").toLongLong(), expiresIn.toLongLong());
    QCOMPARE(status->value("isExpired").toBool(), expired);

    AuthViewModel vm;
    vm.checkLoginStatus();
    // Logged in exactly when the token is not expired.
    QCOMPARE(vm.isLoggedIn, !expired);
  }

  void damagedOrMissingRecords() {
    TestEnv env;
    AuthViewModel vm;
    // With nothing stored, loadToken gives none and checkLoginStatus clears a flag that was set.
    QVERIFY(!AuthViewModel::loadToken());
    vm.isLoggedIn = true;
    vm.checkLoginStatus();
    QVERIFY(!vm.isLoggedIn);

    SecureStore::instance().write("token_pay", "not json");
    SecureStore::instance().write("profile", "[1]");
    // Damaged text or a non-object profile makes both readers throw TokenRecordError;
    // checkLoginStatus catches it.
    QVERIFY_THROWS_EXCEPTION(TokenRecordError, AuthViewModel::loadToken());
    QVERIFY_THROWS_EXCEPTION(TokenRecordError, vm.getUser());
    vm.checkLoginStatus();  // caught: as if nothing were stored
    QVERIFY(!vm.isLoggedIn);
  }

  void registration() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"account_server_url", server.baseUrl()},
                            {"account_client_id", "id"},
                            {"account_client_secret", "s"}});
    // The reply has no access token and a balance of 500.
    server.reply(QStringLiteral("/api/share/register"), 200,
                 R"({"refresh_token":"R","user":{"id":3,"username":"lanan","balance":500}})");
    RegisterViewModel vm;

    // Without the language preferences nothing is sent.
    Preferences::instance().setValue("language", "vi");
    // Only the language is set, so the missing locale stops the registration before any request.
    QCOMPARE(awaitFuture(vm.submit(registrationFields())).message, QStringLiteral("language_is_not_setting"));
    QVERIFY(server.requests().isEmpty());

    Preferences::instance().setValue("locale", "vi_VN");
    QVariantMap noKey = registrationFields();
    // A null captcha key is refused before sending, and isLoading is cleared again.
    noKey["captcha_key"] = QVariant();
    QCOMPARE(awaitFuture(vm.submit(noKey)).message, QStringLiteral("register_error"));
    QVERIFY(server.requests().isEmpty());
    QVERIFY(!vm.isLoading());

    const NotifyBack result = awaitFuture(vm.submit(registrationFields()));
    QVERIFY(result.status);
    QCOMPARE(result.message, QStringLiteral("register_success"));
    QVERIFY(!vm.isLoading());
    const QByteArray body = server.lastRequest().body;
    // An empty phone is still sent, as an empty field.
    QVERIFY(body.contains("&phone=&"));
    // The language preference is sent as locale and the locale preference as country, followed by
    // scope.
    QVERIFY(body.contains("&captcha_key=K-1&locale=vi&country=vi_VN&scope=%2A"));
    const Json token = JsonUtil::parse(SecureStore::instance().readText("token_pay"));
    // The reply had no access token, so a null one is stored.
    QVERIFY(token["access_token"].is_null());
    AuthViewModel auth;
    // The stored profile gets balance 0, not the server's 500, and the password from the form.
    QCOMPARE(auth.getUser()->value("balance").toInt(), 0);
    QCOMPARE(auth.getUser()->value("password").toString(), QStringLiteral("secret1"));

    server.reply(QStringLiteral("/api/share/register"), 422, R"({"errors":{"captcha":["Sai mã"]}})");
    // On a 422 the first error item becomes the message.
    QCOMPARE(awaitFuture(vm.submit(registrationFields())).message, QStringLiteral("Sai mã"));
  }

  void captchaFetch() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"account_server_url", server.baseUrl()}});
    server.reply(QStringLiteral("/api/captcha"), 200, R"({"img":"data:image/png;base64,AAAA","key":"K"})");
    CaptchaViewModel captcha;
    const auto answer = awaitFuture(captcha.loadCaptcha());
    QVERIFY(answer);
    QCOMPARE(JsonUtil::text(*answer, "key"), QStringLiteral("K"));
    QCOMPARE(server.lastRequest().method, QStringLiteral("GET"));

    server.reply(QStringLiteral("/api/captcha"), 500, "{}");
    // A 500 gives no answer.
    QVERIFY(!awaitFuture(captcha.loadCaptcha()));
    // A failed connection gives none instead of an error on the event loop.
    env.setInstallSettings({{"account_server_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())}});
    QVERIFY(!awaitFuture(captcha.loadCaptcha()));
  }
};

POS_TEST(AuthViewModelTest)
#include "auth_view_model_test.moc"
