/*
 * Tests CategoryViewModel::checkUpdate, which reads the last-update text stored under
 * kLastUpdateKey. It downloads the category tree only when seven whole days have passed by its
 * injectable clock. After a successful download the preference is rewritten with the clock's time
 * in millisecond ISO form. When no download is due, or when the download or the parse fails, the
 * stored text is left as it was.
 */
#include <QTest>

#include "config/async.h"
#include "config/preferences.h"
#include "config/sql.h"
#include "modules/categories/viewmodels/category_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using categories::CategoryViewModel;

// The weekly automatic download of the category tree.
class WeeklyCategoryCheckTest : public QObject {
  Q_OBJECT

  static QDateTime now() { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); }
  // The millisecond text form that a successful check writes back, used both to seed the
  // preference and to compare it afterwards.
  static QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }

 private Q_SLOTS:
  void dueAfterSevenWholeDays_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("downloads");
    QTest::addColumn<QString>("message");
    // A missing time is due; anything under 168 hours back, or in the future, skips the download
    // with connect_serve_error and leaves the preference untouched.
    QTest::newRow("absent") << QString() << true << "update_category_forum_success";
    QTest::newRow("yesterday") << stamp(now().addDays(-1)) << false << "connect_serve_error";
    QTest::newRow("6 days 23 h") << stamp(now().addSecs(-(7 * 24 - 1) * 3600)) << false << "connect_serve_error";
    QTest::newRow("exactly 7 days") << stamp(now().addDays(-7)) << true << "update_category_forum_success";
    // The space-separated form without milliseconds also parses; 30 days back is due.
    QTest::newRow("stored form") << now().addDays(-30).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << true
                                 << "update_category_forum_success";
    QTest::newRow("3 days ahead") << stamp(now().addDays(3)) << false << "connect_serve_error";
    // Ten days back and three forward is seven days back in total, which is exactly due.
    QTest::newRow("10 days past a future time") << stamp(now().addDays(-10).addDays(3)) << true << "update_category_forum_success";
    // Text that parses to no time reports update_category_forum_error, does not download and keeps
    // the text.
    QTest::newRow("unparsable") << QStringLiteral("last tuesday") << false << "update_category_forum_error";
  }
  void dueAfterSevenWholeDays() {
    QFETCH(QString, stored);
    QFETCH(bool, downloads);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/"), 200, "ok");
    server.reply(QStringLiteral("/api/category"), 200, R"({"data": [{"id": 1, "name": "A"}]})");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    if (!stored.isNull()) Preferences::instance().setValue(CategoryViewModel::kLastUpdateKey, stored);

    CategoryViewModel vm;
    // The injected clock fixes now so the cut-offs are exact.
    vm.clock = [] { return now(); };
    const NotifyBack result = awaitFuture(vm.checkUpdate());
    QCOMPARE(result.message, message);
    QCOMPARE(server.requests().isEmpty(), !downloads);
    const QString after = Preferences::instance().text(CategoryViewModel::kLastUpdateKey);
    QCOMPARE(after, downloads ? stamp(now()) : stored);
  }

  void failedDownloadKeepsThePreference() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/"), 200, "ok");
    // The probe passes but the tree answer is a 500, so the check fails and no preference is
    // written, not even the current time.
    server.reply(QStringLiteral("/api/category"), 500, "{}");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    CategoryViewModel vm;
    const NotifyBack result = awaitFuture(vm.checkUpdate());
    QCOMPARE(result.message, QStringLiteral("connect_serve_error"));
    QVERIFY(!Preferences::instance().contains(CategoryViewModel::kLastUpdateKey));
  }
};

POS_TEST(WeeklyCategoryCheckTest)
#include "weekly_category_check_test.moc"
