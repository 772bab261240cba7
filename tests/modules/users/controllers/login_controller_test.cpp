/*
 * Tests the account login and logout in LoginController against a FakeServer, with the clock fixed
 * so stored expiry times can be predicted. Each test builds a fresh TestEnv and points the install
 * settings at the fake server. It queues a canned reply and awaits the controller's future, then
 * checks the answer, the request the server saw and the SecureStore text left behind. A login
 * writes token_pay and profile together or leaves both as they were. A logout sends the stored
 * bearer token and removes the five token and profile records only when the server answers 200.
 */
#include <QTest>
#include <QUrlQuery>

#include "config/async.h"
#include "config/clock.h"
#include "config/secure_store.h"
#include "modules/users/controllers/login_controller.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
constexpr qint64 kNowMs = 1'700'000'000'987;  // whole seconds: 1700000000
constexpr qint64 kNow = 1'700'000'000;

// Scoped guard: the constructor pins Clock to kNowMs and the destructor hands it an empty source,
// so later tests use the real time; it must outlive the awaited login.
struct FixedClock {
  FixedClock() { Clock::setSource([] { return kNowMs; }); }
  ~FixedClock() { Clock::setSource({}); }
};

// A bare JSON member, spliced after other fields into reply bodies; it carries no password, so the
// profile's password must come from the login arguments.
const QByteArray kUser = R"("user":{"id":7,"name":"Lan","username":"lan","email":"l@x.vn","status":1,"phone":"09","balance":12,"locale":"vi"})";

// Returns the stored raw text, so comparisons also check key order and number formatting.
QString stored(const char* key) { return SecureStore::instance().readText(QString::fromLatin1(key)); }

// The form body's fields in order, decoded.
QList<QPair<QString, QString>> formFields(const QByteArray& body) {
  // Order is kept so QCOMPARE checks the field order as well as the values; each part splits at
  // its first '=', and fromPercentEncoding leaves '+' as '+', which matters because the body sends
  // it as %2B.
  QList<QPair<QString, QString>> fields;
  for (const QByteArray& part : body.split('&')) {
    const int eq = part.indexOf('=');
    fields.append({QUrl::fromPercentEncoding(part.left(eq)), QUrl::fromPercentEncoding(part.mid(eq + 1))});
  }
  return fields;
}
}  // namespace

class LoginControllerTest : public QObject {
  Q_OBJECT

  static void configure(TestEnv& env, const FakeServer& server) {
    // These three settings are what the login reads; refusedAndUnreachableLogins shows that
    // nothing is sent without the client secret.
    env.setInstallSettings({{"account_server_url", server.baseUrl()},
                            {"account_client_id", "id-1"},
                            {"account_client_secret", "secret-1"}});
  }

 private Q_SLOTS:
  void loginWritesBothRecordsInOrder() {
    TestEnv env;
    FixedClock clock;
    FakeServer server;
    configure(env, server);
    server.reply(QStringLiteral("/api/share/login"), 200,
                 R"({"access_token":"A1","refresh_token":"R1","expires_in":60,)" + kUser + "}");

    // The password holds both a '+' and a blank, the two characters that form encoding can
    // confuse.
    const NotifyBack result = awaitFuture(LoginController::ApiGoLogin(QStringLiteral("lan"), QStringLiteral("p+ss word")));
    QVERIFY(result.status);
    QCOMPARE(result.message, QStringLiteral("login_success"));
    QCOMPARE(result.data.toMap().value("access_token").toString(), QStringLiteral("A1"));

    const FakeServer::Request request = server.lastRequest();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    // "+" travels encoded, so the server does not read it as a blank.
    QVERIFY(request.body.contains("password=p%2Bss%20word"));
    // The password grant fields, in exactly this order, with the password decoded back to what was
    // typed.
    const QList<QPair<QString, QString>> expectedFields = {
        {"grant_type", "password"}, {"client_id", "id-1"}, {"client_secret", "secret-1"},
        {"username", "lan"},        {"password", "p+ss word"}, {"scope", "*"}};
    QCOMPARE(formFields(request.body), expectedFields);

    // expires_at is 1700000000 + 60; the record keeps exactly these three keys in this order and
    // none of the user fields.
    QCOMPARE(stored("token_pay"), QStringLiteral(R"({"access_token":"A1","refresh_token":"R1","expires_at":1700000060})"));
    // The user object is copied in its own order, with the password from the login call placed
    // after username.
    QCOMPARE(stored("profile"),
             QStringLiteral(R"({"id":7,"name":"Lan","username":"lan","password":"p+ss word","email":"l@x.vn",)"
                            R"("status":1,"phone":"09","balance":12,"locale":"vi"})"));
  }

  void expiresIn_data() {
    QTest::addColumn<QByteArray>("expiresIn");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expiresAt");
    // A missing or null expires_in falls back to 3600 seconds.
    QTest::newRow("absent") << QByteArray() << true << QString::number(kNow + 3600);
    QTest::newRow("null") << QByteArray(R"("expires_in":null,)") << true << QString::number(kNow + 3600);
    QTest::newRow("whole") << QByteArray(R"("expires_in":60,)") << true << QString::number(kNow + 60);
    // A fractional lifetime is kept as a fraction: 1700000000 + 1.5.
    QTest::newRow("fractional") << QByteArray(R"("expires_in":1.5,)") << true << QStringLiteral("1700000001.5");
    // A text lifetime fails the whole login, even though "60" holds digits.
    QTest::newRow("text") << QByteArray(R"("expires_in":"60",)") << false << QString();
  }
  void expiresIn() {
    QFETCH(QByteArray, expiresIn);
    QFETCH(bool, ok);
    QFETCH(QString, expiresAt);
    TestEnv env;
    FixedClock clock;
    FakeServer server;
    configure(env, server);
    server.reply(QStringLiteral("/api/share/login"), 200, R"({"access_token":"A",)" + expiresIn + kUser + "}");
    const NotifyBack result = awaitFuture(LoginController::ApiGoLogin("lan", "secret"));
    QCOMPARE(result.status, ok);
    // A rejected lifetime stores no token at all.
    if (!ok) {
      QCOMPARE(result.message, QStringLiteral("no_internet"));
      QVERIFY(!SecureStore::instance().containsKey("token_pay"));
      return;
    }
    const Json record = JsonUtil::parse(stored("token_pay"));
    // Compared as the serialized number text, so 1700000060 and 1700000001.5 each have to come out
    // in exactly that form.
    QCOMPARE(JsonUtil::str(record["expires_at"].dump()), expiresAt);
  }

  // A 200 answer that cannot be stored whole changes neither record, so the stored
  // token and profile always belong to the same account.
  void incompleteAnswerKeepsTheOldPair_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");
    // A missing or non-object user and a non-JSON body share the generic message; only a missing
    // access token has its own.
    QTest::newRow("no user") << QByteArray(R"({"access_token":"NEW","expires_in":60})") << "no_internet";
    QTest::newRow("user not an object") << QByteArray(R"({"access_token":"NEW","user":"x"})") << "no_internet";
    QTest::newRow("no access token") << QByteArray("{" + kUser + "}") << "api_backend_no_have_token";
    QTest::newRow("not JSON") << QByteArray("<html>") << "no_internet";
  }
  void incompleteAnswerKeepsTheOldPair() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    configure(env, server);
    // The old record is stored with exact text so that any rewrite, even one with the same
    // meaning, fails the comparisons below.
    SecureStore::instance().write("token_pay", R"({"access_token":"OLD","refresh_token":null,"expires_at":1})");
    SecureStore::instance().write("profile", R"({"username":"old"})");
    server.reply(QStringLiteral("/api/share/login"), 200, answer);
    const NotifyBack result = awaitFuture(LoginController::ApiGoLogin("lan", "secret"));
    QVERIFY(!result.status);
    QCOMPARE(result.message, message);
    QCOMPARE(stored("token_pay"), QStringLiteral(R"({"access_token":"OLD","refresh_token":null,"expires_at":1})"));
    QCOMPARE(stored("profile"), QStringLiteral(R"({"username":"old"})"));
  }

  void refusedAndUnreachableLogins() {
    TestEnv env;
    FakeServer server;
    configure(env, server);
    // On a 422 the message is the first item of the first errors entry.
    server.reply(QStringLiteral("/api/share/login"), 422, R"({"errors":{"username":["Sai tài khoản","x"]}})");
    NotifyBack result = awaitFuture(LoginController::ApiGoLogin("lan", "secret"));
    QVERIFY(!result.status);
    QCOMPARE(result.message, QStringLiteral("Sai tài khoản"));

    // A closed port makes the connection fail: the message is the generic one and data carries
    // some non-empty error text.
    env.setInstallSettings({{"account_server_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())},
                            {"account_client_id", "id"},
                            {"account_client_secret", "s"}});
    result = awaitFuture(LoginController::ApiGoLogin("lan", "secret"));
    QCOMPARE(result.message, QStringLiteral("no_internet"));
    QVERIFY(!result.data.toString().isEmpty());

    // Without the client secret nothing is sent.
    server.clearRequests();
    // The request list is cleared first so that the emptiness check covers only this call.
    env.setInstallSettings({{"account_server_url", server.baseUrl()}, {"account_client_id", "id"}});
    result = awaitFuture(LoginController::ApiGoLogin("lan", "secret"));
    QCOMPARE(result.message, QStringLiteral("no_internet"));
    QVERIFY(server.requests().isEmpty());
  }

  void logout() {
    TestEnv env;
    FakeServer server;
    configure(env, server);
    // With nothing stored, logout answers with an error and sends no request.
    const QVariantMap notLoggedIn = awaitFuture(LoginController::logout());
    QCOMPARE(notLoggedIn.value("error").toString(), QStringLiteral("Chưa login"));
    QVERIFY(server.requests().isEmpty());

    SecureStore& store = SecureStore::instance();
    // All five records are seeded so the accepted logout can be checked to remove each one.
    for (const char* key : {"token_pay", "token_forum", "token_chat", "token_pos", "profile"})
      store.write(key, R"({"access_token":"T9"})");

    // A 401 passes the body's message on as the error and keeps the records.
    server.reply(QStringLiteral("/api/share/logout"), 401, R"({"message":"Unauthenticated."})");
    const QVariantMap refused = awaitFuture(LoginController::logout());
    QCOMPARE(refused, (QVariantMap{{"error", "Unauthenticated."}}));
    QVERIFY(store.containsKey("token_pay") && store.containsKey("profile"));
    // The bearer value is the stored access token, and the logout request has no body.
    QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer T9"));
    QVERIFY(server.lastRequest().body.isEmpty());

    server.reply(QStringLiteral("/api/share/logout"), 200, "{}");
    const QVariantMap accepted = awaitFuture(LoginController::logout());
    QCOMPARE(accepted, (QVariantMap{{"success", true}, {"message", "Logout thành công"}}));
    for (const char* key : {"token_pay", "token_forum", "token_chat", "token_pos", "profile"})
      QVERIFY2(!store.containsKey(key), key);
  }

  // A logout that cannot reach the server reports an error with the fixed prefix and keeps the
  // stored token.
  void unreachableLogoutKeepsEverything() {
    TestEnv env;
    env.setInstallSettings({{"account_server_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())},
                            {"account_client_id", "id"},
                            {"account_client_secret", "s"}});
    SecureStore::instance().write("token_pay", R"({"access_token":"T"})");
    const QVariantMap result = awaitFuture(LoginController::logout());
    QVERIFY(result.value("error").toString().startsWith(QStringLiteral("❌ Lỗi logout: ")));
    QVERIFY(SecureStore::instance().containsKey("token_pay"));
  }
};

POS_TEST(LoginControllerTest)
#include "login_controller_test.moc"
