/*
 * Exercises PosApi against local fake servers. A request goes out only with a token from the
 * installed source, a base address setting and an Authorization value free of control characters;
 * otherwise the reply carries NoToken, TokenError, NotConfigured or NetworkError and the server
 * sees nothing. Headers depend on the method, and success means status 200 unless the caller lists
 * other codes. Redirects keep the token and the body only within the same origin, and file bodies
 * follow the same rules. Error text extraction and the fixed bulk-delete outcomes come last; each
 * test builds its own TestEnv, servers and token.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "config/async.h"
#include "config/pos_api.h"
#include "config/secure_store.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class PosApiTest : public QObject {
  Q_OBJECT

  static void storeToken(const QString& access, qint64 expiresAt) {
    // A full token record; an expiresAt of 0 or 1 is long past, and the tests show the token is
    // still sent.
    Json record{{"access_token", access.toStdString()}, {"refresh_token", "r"}, {"expires_at", expiresAt}};
    // Stored as JSON text under token_pos, where the token source that TestEnv installs finds it.
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }

 private Q_SLOTS:
  void noTokenSendsNothing() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    const PosReply reply = awaitFuture(PosApi::get(QStringLiteral("/api/pos")));
    // The enum is compared as int so QCOMPARE can print both sides.
    QCOMPARE(int(reply.outcome), int(PosReply::Outcome::NoToken));
    QVERIFY(server.requests().isEmpty());
  }

  void damagedTokenSendsNothing() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    // Text that is not JSON must stop the call before any request reaches the server.
    SecureStore::instance().write(QStringLiteral("token_pos"), QStringLiteral("not json"));
    const PosReply reply = awaitFuture(PosApi::get(QStringLiteral("/api/pos")));
    QCOMPARE(int(reply.outcome), int(PosReply::Outcome::TokenError));
    QVERIFY(server.requests().isEmpty());
  }

  void oddTokenRecordNeverThrows() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/x"), 200, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    // A numeric access_token is turned into the text 12345 instead of making the call fail.
    SecureStore::instance().write(QStringLiteral("token_pos"), QStringLiteral(R"({"access_token": 12345})"));
    const PosReply reply = awaitFuture(PosApi::get(QStringLiteral("/api/x")));
    QVERIFY(reply.isSuccess());
    QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer 12345"));
  }

  // The token is whatever the installed source gives (TestEnv installs the POS login's,
  // as the program does); with no source installed nothing is sent.
  void tokenComesFromTheInstalledSource() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/x"), 200, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken(QStringLiteral("stored"), 0);
    // The installed source wins over the stored token "stored"; once it is cleared, the call
    // reports NoToken and the server's count stays at the one earlier request.
    PosApi::setTokenSource([] { return PosApi::StoredToken{Json{{"access_token", "given"}}, std::nullopt}; });
    QVERIFY(awaitFuture(PosApi::get(QStringLiteral("/api/x"))).isSuccess());
    QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer given"));

    PosApi::setTokenSource({});
    QCOMPARE(int(awaitFuture(PosApi::get(QStringLiteral("/api/x"))).outcome), int(PosReply::Outcome::NoToken));
    QCOMPARE(server.requests().size(), 1);
  }

  // No install settings are set, so the reply names the missing pos_api_base_url key instead of
  // sending.
  void missingBaseAddressIsReported() {
    TestEnv env;
    storeToken(QStringLiteral("abc"), 0);
    const PosReply reply = awaitFuture(PosApi::get(QStringLiteral("/api/pos")));
    QCOMPARE(int(reply.outcome), int(PosReply::Outcome::NotConfigured));
    QVERIFY(reply.error.contains(QStringLiteral("pos_api_base_url")));
  }

  void headersFollowTheMethod() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/x"), 200, R"({"ok":1})");
    // The trailing slash on the base address must not double up: the request path is still /api/x.
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl() + "/"}});
    storeToken(QStringLiteral("expired-token"), 1);  // long expired: still sent

    PosReply reply = awaitFuture(PosApi::get(QStringLiteral("/api/x")));
    QVERIFY(reply.isSuccess());
    QCOMPARE(reply.json()["ok"].get<int>(), 1);
    FakeServer::Request seen = server.lastRequest();
    QCOMPARE(seen.method, QStringLiteral("GET"));
    QCOMPARE(seen.path, QStringLiteral("/api/x"));
    QCOMPARE(seen.header("Accept"), QByteArray("application/json"));
    QCOMPARE(seen.header("Authorization"), QByteArray("Bearer expired-token"));
    // A GET carries no Content-Type unless contentTypeOnGet asks for one.
    QVERIFY(seen.header("Content-Type").isEmpty());

    awaitFuture(PosApi::get(QStringLiteral("/api/x"), {.contentTypeOnGet = true}));
    QCOMPARE(server.lastRequest().header("Content-Type"), QByteArray("application/json"));

    reply = awaitFuture(PosApi::post(QStringLiteral("/api/x"), Json{{"b", 2}, {"a", 1}}));
    seen = server.lastRequest();
    QCOMPARE(seen.method, QStringLiteral("POST"));
    QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    // The JSON body keeps the members' insertion order, b before a.
    QCOMPARE(seen.body, QByteArray(R"({"b":2,"a":1})"));
  }

  void statusRules() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/created"), 201, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken(QStringLiteral("t"), 0);
    // 201 is not success by default; the caller must list it.
    const PosReply created = awaitFuture(PosApi::post(QStringLiteral("/created"), Json::object()));
    QVERIFY(!created.isSuccess());
    QVERIFY(created.isSuccess({200, 201}));

    // An unregistered path still gives an answered reply, with status 404 instead of an error
    // outcome.
    const PosReply missing = awaitFuture(PosApi::get(QStringLiteral("/nothing-here")));
    QVERIFY(missing.answered());
    QCOMPARE(missing.status, 404);
  }

  void closedPortIsANetworkError() {
    TestEnv env;
    // closedPort() gives a port with nothing listening, so the connection fails and the error text
    // is filled.
    env.setInstallSettings({{"pos_api_base_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())}});
    storeToken(QStringLiteral("t"), 0);
    const PosReply reply = awaitFuture(PosApi::get(QStringLiteral("/api/pos")));
    QCOMPARE(int(reply.outcome), int(PosReply::Outcome::NetworkError));
    QVERIFY(!reply.error.isEmpty());
  }

  // The token stays with its server: a redirect within the origin keeps it, one to
  // another host (127.0.0.2) never carries it, and a body is never reposted there.
  void redirectsKeepTheTokenHome_data() {
    QTest::addColumn<QString>("target");  // "home" same server, "away" the second host
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("post");
    QTest::addColumn<int>("status");  // final status, 0 when refused
    QTest::newRow("same origin 302") << "home" << 302 << false << 200;
    QTest::newRow("same origin 307 post") << "home" << 307 << true << 200;
    QTest::newRow("other host 302") << "away" << 302 << false << 200;
    QTest::newRow("other host 302 post becomes get") << "away" << 302 << true << 200;
    // A 308 keeps both method and body, so a POST redirected to another host is refused outright
    // and ends with status 0.
    QTest::newRow("other host 308 post refused") << "away" << 308 << true << 0;
  }
  void redirectsKeepTheTokenHome() {
    QFETCH(QString, target);
    QFETCH(int, code);
    QFETCH(bool, post);
    QFETCH(int, status);
    TestEnv env;
    FakeServer home;
    FakeServer away(QHostAddress(QStringLiteral("127.0.0.2")));
    home.reply(QStringLiteral("/final"), 200, R"({"where":"home"})");
    away.reply(QStringLiteral("/final"), 200, R"({"where":"away"})");
    const QString location = (target == "home" ? home.baseUrl() : away.baseUrl()) + "/final";
    // Home answers with the row's redirect code and a Location header to the target; the checks
    // below show /final still reaches its registered 200 reply.
    home.setHandler([&](const FakeServer::Request&) {
      return FakeServer::Response{code, {}, "text/plain", {{"Location", location.toUtf8()}}};
    });
    env.setInstallSettings({{"pos_api_base_url", home.baseUrl()}});
    storeToken(QStringLiteral("secret"), 0);

    const PosReply reply = awaitFuture(post ? PosApi::post(QStringLiteral("/start"), Json{{"a", 1}})
                                            : PosApi::get(QStringLiteral("/start")));
    QCOMPARE(reply.status, status);
    // Any request reaching the other host must have no Authorization, no body and the GET method,
    // so a redirected POST arrives there as a GET.
    for (const FakeServer::Request& seen : away.requests()) {
      QVERIFY(seen.header("Authorization").isEmpty());
      QVERIFY(seen.body.isEmpty());
      QCOMPARE(seen.method, QStringLiteral("GET"));
    }
    if (target == "home") {
      QCOMPARE(home.lastRequest().path, QStringLiteral("/final"));
      QCOMPARE(home.lastRequest().header("Authorization"), QByteArray("Bearer secret"));
      // A same-origin 307 repeats the POST body; a GET carries none.
      QCOMPARE(home.lastRequest().body, post ? QByteArray(R"({"a":1})") : QByteArray());
    } else {
      // One request reaches the other host when the redirect is followed, none when it is refused,
      // and a refusal explains itself in reply.error.
      QCOMPARE(away.requests().size(), status ? 1 : 0);
      if (!status) QVERIFY(!reply.error.isEmpty());
    }
  }

  // A document too large to hold goes out from its file, again whole after a redirect
  // within the server, never to another server.
  void fileBodyFollowsTheSameRules() {
    TestEnv env;
    FakeServer home;
    FakeServer away(QHostAddress(QStringLiteral("127.0.0.2")));
    const QString file = env.path(QStringLiteral("doc.json"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 300000 bytes of padding make the document large; it must arrive byte for byte after the
    // redirect.
    const QByteArray document = QByteArray(R"({"version":1,"pad":")") + QByteArray(300000, 'x') + "\"}";
    f.write(document);
    f.close();
    home.reply(QStringLiteral("/final"), 200, "{}");
    QString next = home.baseUrl() + "/final";
    // The handler captures next by reference, so changing next later retargets the redirect
    // without a new handler.
    home.setHandler([&](const FakeServer::Request&) {
      return FakeServer::Response{307, {}, "text/plain", {{"Location", next.toUtf8()}}};
    });
    env.setInstallSettings({{"pos_api_base_url", home.baseUrl()}});
    storeToken(QStringLiteral("secret"), 0);
    PosReply reply = awaitFuture(PosApi::postFile(QStringLiteral("/start"), file));
    QCOMPARE(reply.status, 200);
    QCOMPARE(home.lastRequest().path, QStringLiteral("/final"));
    QCOMPARE(home.lastRequest().body, document);
    QCOMPARE(home.lastRequest().header("Content-Type"), QByteArray("application/json"));

    next = away.baseUrl() + "/final";
    reply = awaitFuture(PosApi::postFile(QStringLiteral("/start"), file));
    // Redirected to another host, the file body is not sent there and the reply is not answered; a
    // file that does not exist gives no answer either.
    QVERIFY(!reply.answered());
    QVERIFY(away.requests().isEmpty());
    QVERIFY(!awaitFuture(PosApi::postFile(QStringLiteral("/start"), env.path(QStringLiteral("none.json")))).answered());
  }

  // A stored token with a line break would add a header (or a whole second request).
  void controlCharacterInTokenSendsNothing() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    // The CR LF in the token would start a new header line if it were sent.
    storeToken(QStringLiteral("abc\r\nX-Injected: 1"), 0);
    const PosReply reply = awaitFuture(PosApi::get(QStringLiteral("/api/pos")));
    QCOMPARE(int(reply.outcome), int(PosReply::Outcome::NetworkError));
    // The error names the header but must not echo the token text.
    QVERIFY(reply.error.contains(QStringLiteral("Authorization")));
    QVERIFY(!reply.error.contains(QStringLiteral("abc")));
    QVERIFY(server.requests().isEmpty());
  }

  void serverErrorText_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    // From an errors map the first message of the first field is taken, from a list its first
    // item; otherwise message or error_description, and a body that is not JSON comes back as
    // text.
    QTest::newRow("errors map") << QByteArray(R"({"errors":{"sku":["SKU đã tồn tại","x"]},"message":"m"})")
                                << QStringLiteral("SKU đã tồn tại");
    QTest::newRow("errors list") << QByteArray(R"({"errors":["first","second"]})") << QStringLiteral("first");
    QTest::newRow("message") << QByteArray(R"({"message":"Unauthenticated."})") << QStringLiteral("Unauthenticated.");
    QTest::newRow("description") << QByteArray(R"({"error_description":"bad grant"})") << QStringLiteral("bad grant");
    QTest::newRow("plain text") << QByteArray("Bad Gateway") << QStringLiteral("Bad Gateway");
  }
  void serverErrorText() {
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QCOMPARE(PosApi::serverErrorText(body), text);
  }

  // The one bulk-delete rule of every record kind.
  void bulkDeleteOutcomes_data() {
    QTest::addColumn<QString>("token");  // "" none stored, "bad" a damaged record, "ok"
    QTest::addColumn<QString>("server");  // "fake", "closed" port, "" no base address
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::newRow("accepted") << "ok" << "fake" << 200 << true << "Success";
    QTest::newRow("created is refused") << "ok" << "fake" << 201 << false << "Error";
    QTest::newRow("refused") << "ok" << "fake" << 500 << false << "Error";
    QTest::newRow("no token") << "" << "fake" << 200 << false << "Token expired, please login again!";
    QTest::newRow("damaged token") << "bad" << "fake" << 200 << false << "Exception";
    QTest::newRow("no base address") << "ok" << "" << 200 << false << "Exception";
    QTest::newRow("unreachable") << "ok" << "closed" << 200 << false << "Exception";
  }
  void bulkDeleteOutcomes() {
    QFETCH(QString, token);
    QFETCH(QString, server);
    QFETCH(int, status);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer fake;
    const QString path = QStringLiteral("/api/thing/bulk-action");
    // The server's own message never reaches the result: in these rows it carries only Success,
    // Error, the token text or Exception.
    fake.reply(path, status, R"({"message":"ignored"})");
    // With server empty neither branch sets a base address.
    if (server == "fake") env.setInstallSettings({{"pos_api_base_url", fake.baseUrl()}});
    if (server == "closed")
      env.setInstallSettings({{"pos_api_base_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())}});
    if (token == "ok") storeToken(QStringLiteral("tok"), 0);
    if (token == "bad") SecureStore::instance().write(QStringLiteral("token_pos"), QStringLiteral("not json"));
    // Exception rows log a warning naming the path; ignoreMessage hides it and fails the row if it
    // is not logged.
    if (message == "Exception")
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^❌ /api/thing/bulk-action error: .+")));

    // A context object for the call that stays alive until the future resolves.
    QObject context;
    const NotifyBack result = awaitFuture(PosApi::bulkDelete(path, {5, 7}, &context));
    QCOMPARE(result.status, ok);
    QCOMPARE(result.message, message);
    QVERIFY(result.catchError.isNull());
    // data holds the HTTP status for Error, a non-empty error text for Exception, and nothing on
    // success or a missing token.
    if (message == "Error") QCOMPARE(result.data, QVariant(status));
    else if (message == "Exception") QVERIFY(!result.data.toString().isEmpty());
    else QVERIFY(result.data.isNull());

    if (token == "ok" && server == "fake") {
      const FakeServer::Request seen = fake.lastRequest();
      QCOMPARE(seen.method, QStringLiteral("POST"));
      QCOMPARE(seen.path, path);
      QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
      // The ids keep their order and are followed by the fixed action delete.
      QCOMPARE(seen.body, QByteArray(R"({"ids":[5,7],"action":"delete"})"));
    } else {
      // In every other row nothing reaches the fake server, including the damaged-token and
      // closed-port rows.
      QVERIFY(fake.requests().isEmpty());
    }
  }

  void bulkDeleteBodyKeepsAnEmptyList() {
    // An empty id list stays an empty array instead of null or a missing member.
    QCOMPARE(PosApi::bulkDeleteBody({}).dump(), std::string(R"({"ids":[],"action":"delete"})"));
  }
};

POS_TEST(PosApiTest)
#include "pos_api_test.moc"
