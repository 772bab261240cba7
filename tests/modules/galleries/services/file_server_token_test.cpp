/*
 * Tests how the gallery's auth client obtains, stores and reuses the file server's
 * client-credentials token, and how fetchTokenImage uses that token. The FileServer helper issues
 * a new numbered token on every token request and serves pictures only to the latest one. Counts
 * of issued tokens and of picture requests therefore show when a token was reused, renewed or
 * refused. Other tests check the form-encoded token request, the error text taken from refusals,
 * an unreachable server, redirects to other hosts, and a damaged stored record.
 */
#include <QDateTime>
#include <QTest>
#include <QUrlQuery>

#include "config/async.h"
#include "config/secure_store.h"
#include "modules/galleries/services/auth_service_client.h"
#include "modules/galleries/services/token_image_fetch.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using galleries::AuthServiceClient;

namespace {
constexpr const char* kClientId = "0f8fad5b-d9cb-469f-a165-70867728950e";
// The secret contains plus, slash and equals signs, which the form body must percent-escape.
constexpr const char* kSecret = "ab+cd/ef=gh";

// A file server that hands out numbered tokens and pictures to the current one only.
struct FileServer {
  FakeServer server;
  int issued = 0;
  QByteArray valid;  // the token the server accepts now
  explicit FileServer(TestEnv& env) {
    server.setHandler([this](const FakeServer::Request& r) -> FakeServer::Response {
      if (r.path == QLatin1String("/oauth/token")) {
        // Each token request invalidates the previous token: the accepted value moves from T1 to
        // T2 and so on.
        valid = "T" + QByteArray::number(++issued);
        return {200, R"({"access_token": ")" + valid + R"(", "expires_in": 3600, "refresh_token": null})"};
      }
      // Pictures need the exact Bearer header of the latest token. Any other header, or none, gets
      // 401.
      if (r.header("Authorization") != "Bearer " + valid) return {401, "{}"};
      return {200, "PICTURE", "image/png"};
    });
    env.setInstallSettings({{"file_server_url", server.baseUrl()}, {"file_client_id", kClientId}, {"file_client_secret", kSecret}});
  }
  // Counts every request except token requests, that is, all picture attempts including refused
  // ones.
  int pictureRequests() const {
    int n = 0;
    for (const auto& r : server.requests()) n += r.path != QLatin1String("/oauth/token");
    return n;
  }
};

// Writes a token record under the client's key with an explicit expiry in epoch seconds, seeding
// the fetch tests.
void storeToken(const QString& access, qint64 expiresAt) {
  SecureStore::instance().write(AuthServiceClient::kTokenKey,
                                JsonUtil::dump(Json{{"access_token", access.toStdString()}, {"expires_at", expiresAt}}));
}
}  // namespace

// The file server's token and the pictures fetched with it.
class FileServerTokenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void tokenRequestIsFormEncodedAndStored() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/oauth/token"), 200, R"({"access_token": "abc", "token_type": "Bearer"})");
    // The server URL ends in a slash. The request still reaches /oauth/token, and token_domain
    // keeps the URL as configured.
    env.setInstallSettings({{"file_server_url", server.baseUrl() + "/"}, {"file_client_id", kClientId}, {"file_client_secret", kSecret}});
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const Json record = awaitFuture(AuthServiceClient::getClientToken());

    const FakeServer::Request seen = server.lastRequest();
    QCOMPARE(seen.method, QStringLiteral("POST"));
    QCOMPARE(seen.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(seen.header("Accept"), QByteArray("application/json"));
    // The scope * is sent escaped as %2A, and the secret's plus, slash and equals appear as %2B,
    // %2F and %3D.
    QCOMPARE(seen.body, QByteArray("grant_type=client_credentials&client_id=") + kClientId +
                            "&client_secret=ab%2Bcd%2Fef%3Dgh&scope=%2A");

    QCOMPARE(JsonUtil::text(record, "access_token"), QStringLiteral("abc"));
    // A refresh_token missing from the reply is stored as null.
    QVERIFY(record["refresh_token"].is_null());
    const qint64 expiresAt = record["expires_at"].get<qint64>();
    // With no expires_in in the reply, expiry is set 3600 seconds from now. The bounds bracket the
    // call, so a slow run still passes.
    QVERIFY(expiresAt >= before + 3600 && expiresAt <= QDateTime::currentSecsSinceEpoch() + 3600);
    // The stored record equals the returned one.
    QVERIFY(JsonUtil::parse(*SecureStore::instance().read(AuthServiceClient::kTokenKey)) == record);

    // loadToken reports the configured server URL and that the stored token has not expired.
    const QVariantMap view = awaitFuture(AuthServiceClient::loadToken());
    QCOMPARE(view["token_domain"].toString(), server.baseUrl() + "/");
    QVERIFY(!view["isExpired"].toBool());
  }

  void refusedTokenRequestsStoreNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    // Error text comes from error_description if present, else from message, else it is the raw
    // body, even when the body is not JSON. A 200 reply without access_token is also a failure.
    QTest::newRow("description") << 401 << QByteArray(R"({"error": "invalid_client", "error_description": "Client authentication failed"})")
                                 << "Client authentication failed";
    QTest::newRow("message") << 422 << QByteArray(R"({"message": "Sai"})") << "Sai";
    QTest::newRow("json without either") << 400 << QByteArray(R"({"error": "x"})") << R"({"error": "x"})";
    QTest::newRow("not json") << 500 << QByteArray("Server Error") << "Server Error";
    QTest::newRow("no access token") << 200 << QByteArray(R"({"token_type": "Bearer"})") << "API không trả về access_token";
  }
  void refusedTokenRequestsStoreNothing() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/oauth/token"), status, body);
    env.setInstallSettings({{"file_server_url", server.baseUrl()}, {"file_client_id", kClientId}, {"file_client_secret", kSecret}});
    const Json result = awaitFuture(AuthServiceClient::getClientToken());
    QCOMPARE(JsonUtil::text(result, "error"), error);
    // No failing case leaves a token stored.
    QVERIFY(!SecureStore::instance().containsKey(AuthServiceClient::kTokenKey));
  }

  void unreachableServerIsALoginError() {
    TestEnv env;
    // A closed port makes the connection fail, and the error text starts with the login-error
    // prefix.
    env.setInstallSettings({{"file_server_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())},
                            {"file_client_id", kClientId}, {"file_client_secret", kSecret}});
    QVERIFY(JsonUtil::text(awaitFuture(AuthServiceClient::getClientToken()), "error").startsWith(QStringLiteral("❌ Lỗi login: ")));
  }

  void firstFetchObtainsAToken() {
    TestEnv env;
    FileServer files(env);
    // No token is stored, so the first fetch must obtain T1 before asking for the picture.
    const QByteArray bytes = awaitFuture(galleries::fetchTokenImage(files.server.baseUrl() + "/app/a.png"));
    QCOMPARE(bytes, QByteArray("PICTURE"));
    QCOMPARE(files.issued, 1);
    QCOMPARE(JsonUtil::text(JsonUtil::parse(*SecureStore::instance().read(AuthServiceClient::kTokenKey)), "access_token"),
             QStringLiteral("T1"));
    awaitFuture(galleries::fetchTokenImage(files.server.baseUrl() + "/app/b.png"));
    // The second fetch reuses T1, so no new token is issued.
    QCOMPARE(files.issued, 1);  // the stored token is used again
  }

  // A token the server no longer takes (or one the record says has expired) is replaced
  // once; a second refusal gives no picture.
  void refusedOrExpiredTokensAreRenewedOnce() {
    TestEnv env;
    FileServer files(env);
    // The stored token was never issued by the server but claims to be valid. The first picture
    // request is refused, the token is renewed, and the retry succeeds: two picture requests and
    // one token.
    storeToken(QStringLiteral("old"), QDateTime::currentSecsSinceEpoch() + 600);
    QCOMPARE(awaitFuture(galleries::fetchTokenImage(files.server.baseUrl() + "/p.png")), QByteArray("PICTURE"));
    QCOMPARE(files.issued, 1);
    QCOMPARE(files.pictureRequests(), 2);

    // T1 is marked as expired one second ago, so it is renewed before the request. That adds only
    // one picture request, for a total of 3.
    storeToken(QStringLiteral("T1"), QDateTime::currentSecsSinceEpoch() - 1);
    QCOMPARE(awaitFuture(galleries::fetchTokenImage(files.server.baseUrl() + "/p.png")), QByteArray("PICTURE"));
    QCOMPARE(files.issued, 2);
    QCOMPARE(files.pictureRequests(), 3);  // renewed before sending: no refused request

    // Every picture is now refused even with a fresh token. After one renewal the fetch gives up
    // with a null array.
    files.server.setHandler([](const FakeServer::Request& r) -> FakeServer::Response {
      return r.path == QLatin1String("/oauth/token") ? FakeServer::Response{200, R"({"access_token": "again"})"}
                                                     : FakeServer::Response{401, "{}"};
    });
    QVERIFY(awaitFuture(galleries::fetchTokenImage(files.server.baseUrl() + "/p.png")).isNull());
  }

  void theTokenStaysWithTheFileServer() {
    TestEnv env;
    FileServer files(env);
    FakeServer other;
    other.reply(QStringLiteral("/pic.png"), 200, "OTHER");
    storeToken(QStringLiteral("T0"), QDateTime::currentSecsSinceEpoch() + 600);

    // A URL on another host is fetched without an Authorization header, even though a token is
    // stored.
    QCOMPARE(awaitFuture(galleries::fetchTokenImage(other.baseUrl() + "/pic.png")), QByteArray("OTHER"));
    QVERIFY(other.lastRequest().header("Authorization").isEmpty());

    files.server.setHandler([&other](const FakeServer::Request&) -> FakeServer::Response {
      // Every file-server path now answers with a 302 redirect to the other host.
      return {302, {}, "text/plain", {{"Location", (other.baseUrl() + "/pic.png").toUtf8()}}};
    });
    other.clearRequests();
    // A redirect to another host is followed without the token.
    QCOMPARE(awaitFuture(galleries::fetchTokenImage(files.server.baseUrl() + "/moved.png")), QByteArray("OTHER"));
    // The redirect is followed with exactly one request to the other host.
    QCOMPARE(other.requests().size(), 1);
    QVERIFY(other.lastRequest().header("Authorization").isEmpty());

    // A file URL yields no bytes.
    QVERIFY(awaitFuture(galleries::fetchTokenImage(QStringLiteral("file:///etc/passwd"))).isNull());
  }

  void damagedStoredTokenCountsAsNone() {
    TestEnv env;
    FileServer files(env);
    // A record that does not parse counts as no token: one token is issued and the picture
    // arrives.
    SecureStore::instance().write(AuthServiceClient::kTokenKey, QStringLiteral("{not json"));
    QCOMPARE(awaitFuture(galleries::fetchTokenImage(files.server.baseUrl() + "/p.png")), QByteArray("PICTURE"));
    QCOMPARE(files.issued, 1);
  }
};

POS_TEST(FileServerTokenTest)
#include "file_server_token_test.moc"
