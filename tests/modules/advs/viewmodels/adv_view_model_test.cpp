/*
 * Tests the advertisement refresh in two layers. AdvViewModel decides from the last stored time
 * whether a weekly download is due, and stores the downloaded adverts in the advs table.
 * advs::ApiGoViewModel makes the HTTP call and turns each answer into a success/message/data map
 * plus an errorMessage. Each case builds a fresh TestEnv and FakeServer and points the
 * community_server_url install setting at that server before the view model is constructed.
 * Asynchronous calls are driven to completion with awaitFuture before the database or the recorded
 * requests are inspected.
 */
#include <QRegularExpression>
#include <QTest>

#include "config/async.h"
#include "config/preferences.h"
#include "config/sql.h"
#include "modules/advs/viewmodels/adv_view_model.h"
#include "modules/advs/viewmodels/api_go_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The weekly advertisement refresh and its download.
class AdvViewModelTest : public QObject {
  Q_OBJECT

  static QDateTime now() { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); }

 private Q_SLOTS:
  // Boundary rows for isDue: an empty stored time is due, 167 hours back (7*24-1) is one hour
  // short and not due, exactly seven days back is due, and a time two days ahead of now is not
  // due.
  void refreshAfterSevenFullDays_data() {
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<bool>("due");
    QTest::newRow("nothing stored") << QDateTime() << true;
    QTest::newRow("6 days 23 hours") << now().addSecs(-(7 * 24 - 1) * 3600) << false;
    QTest::newRow("7 days") << now().addDays(-7) << true;
    QTest::newRow("in the future") << now().addDays(2) << false;
  }
  void refreshAfterSevenFullDays() {
    QFETCH(QDateTime, last);
    QFETCH(bool, due);
    QCOMPARE(AdvViewModel::isDue(last, now()), due);
  }

  void refreshDownloadsAndStoresWhenDue() {
    TestEnv env;
    FakeServer server;
    // The answer holds one advert with success true and a null messages field, and the count of
    // one below shows that a null messages value does not stop storing.
    server.reply(QStringLiteral("/api/advs"), 200,
                 R"({"success": true, "messages": null, "data": [{"id": 1, "name": "A", "object_model": "POS", "image_serve": "x", "image": "/a.jpg"}]})");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    AdvViewModel vm;
    // The then() continuation gives awaitFuture an int future to wait on, whatever
    // checkAndUpdateAdvs itself yields.
    awaitFuture(vm.checkAndUpdateAdvs().then([] { return 0; }));
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM advs")).toInt(), 1);

    // Just stored: the next opening downloads nothing.
    server.clearRequests();
    // Requests were cleared just before, so an empty request list afterwards proves that this
    // second call made no download.
    awaitFuture(vm.checkAndUpdateAdvs().then([] { return 0; }));
    QVERIFY(server.requests().isEmpty());
  }

  void failedRefreshOnlyWritesTheDebugLine() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/advs"), 500, "{}");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    AdvViewModel vm;
    // The failure only shows as a debug line whose text ends with the API status; ignoreMessage
    // requires that line, and the zero count below shows nothing was stored.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^❌ Lỗi checkAndUpdateAdvs: .*Lỗi API: 500")));
    awaitFuture(vm.checkAndUpdateAdvs().then([] { return 0; }));
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM advs")).toInt(), 0);
  }

  void syncSendsTheLocaleWithoutAToken() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/advs"), 200, R"({"success": true, "messages": "ok", "data": []})");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    advs::ApiGoViewModel vm;
    QVariantMap result = awaitFuture(vm.syncFromApi());
    // With no locale preference set, the query carries the literal text null, and no Authorization
    // header is sent at all.
    QCOMPARE(server.lastRequest().url.query(), QStringLiteral("locale=null"));
    QCOMPARE(server.lastRequest().header("Accept"), QByteArray("application/json"));
    QCOMPARE(server.lastRequest().header("Content-Type"), QByteArray("application/json"));
    QVERIFY(server.lastRequest().header("Authorization").isEmpty());
    QCOMPARE(result["success"].toBool(), true);
    QCOMPARE(result["message"].toString(), QStringLiteral("ok"));
    QVERIFY(result.contains("data"));

    // Locale and language are given different values, and the query then carries the locale value,
    // so language is not what the advert sync sends.
    Preferences::instance().setValue(QStringLiteral("locale"), QStringLiteral("vi_VN"));
    Preferences::instance().setValue(QStringLiteral("language"), QStringLiteral("en"));
    awaitFuture(vm.syncFromApi());
    QCOMPARE(server.lastRequest().url.query(), QStringLiteral("locale=vi_VN"));
  }

  void syncFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // Each failure kind has its own message: a non-200 status gives the status-coded text, a
    // success false answer passes the server's messages text through, and malformed answers give
    // the fixed texts with a leading space.
    QTest::newRow("status") << 500 << QByteArray("{}") << "❌ Lỗi API: 500";
    QTest::newRow("refused") << 200 << QByteArray(R"({"success": false, "messages": "Hết hạn"})") << "Hết hạn";
    QTest::newRow("not json") << 200 << QByteArray("<html>") << " Loi the answer is not a JSON object";
    QTest::newRow("messages not text") << 200 << QByteArray(R"({"success": true, "messages": 3})") << " Loi \"messages\" is not a text";
  }
  void syncFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/advs"), status, body);
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    advs::ApiGoViewModel vm;
    // On every failure row the returned map and vm.errorMessage hold the same text, and the map
    // has no data key.
    const QVariantMap result = awaitFuture(vm.syncFromApi());
    QCOMPARE(result["success"].toBool(), false);
    QCOMPARE(result["message"].toString(), message);
    QCOMPARE(vm.errorMessage, message);
    QVERIFY(!result.contains("data"));
  }
};

POS_TEST(AdvViewModelTest)
#include "adv_view_model_test.moc"
