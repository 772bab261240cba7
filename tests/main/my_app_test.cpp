/*
 * Checks the MyApp widget and the entry point. Covered here: which language the app starts in,
 * what the navigator shows with and without setup_done, how system back closes sheets before
 * popping tab stacks, and how the restart wrapper replaces the app. Also checked is that
 * posKorbiCreateApp makes stored tokens reachable by back-end and community calls. Most tests
 * create a TestEnv first and set setup_done through it before the app is built, because the first
 * page depends on that setting.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "config/async.h"
#include "config/pos_api.h"
#include "config/preferences.h"
#include "config/secure_store.h"
#include "main.h"
#include "main/my_app.h"
#include "main/start_language.h"
#include "modules/forums/services/community_token.h"
#include "modules/layouts/bottom_menu.h"
#include "modules/route/app_routes.h"
#include "modules/settings/widgets/restart_widget.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"

class MyAppTest : public QObject {
  Q_OBJECT

 private:
  // Gives the screen of the navigator's first page as a BottomMenu, or null when that screen is of
  // another type.
  static BottomMenu* frameOf(MyApp& app) {
    return qobject_cast<BottomMenu*>(app.navigator()->pageAt(0)->screen());
  }

 private Q_SLOTS:
  void startLanguage_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("expected");
    // A system language other than English falls back to Vietnamese, and a stored choice wins over
    // the system.
    QTest::newRow("french system") << "" << "fr" << "vi";
    QTest::newRow("english system") << "" << "en" << "en";
    QTest::newRow("stored wins") << "vi" << "en" << "vi";
  }
  void startLanguage() {
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QString, expected);
    TestEnv env;
    if (!stored.isEmpty()) Preferences::instance().setValue("language", stored);
    QCOMPARE(resolveStartLanguage(system), expected);
    // The resolved language is written back as the stored preference.
    QCOMPARE(Preferences::instance().text("language"), expected);
  }

  void firstRunOpensTheInitialSettingsGroup() {
    TestEnv env;
    MyApp app(AppRoutes::routes());
    // The navigator is absent right after construction and appears once the event loop runs, hence
    // the QTRY that follows.
    QVERIFY(!app.navigator());
    QTRY_VERIFY(app.navigator());
    QVERIFY(frameOf(app));
    // Without setup_done, a settings page is pushed over the frame: depth 2, route /settings_type,
    // groupName "initial".
    QTRY_COMPARE(app.navigator()->depth(), 2);
    QCOMPARE(app.navigator()->topPage()->routeName(), QStringLiteral("/settings_type"));
    QCOMPARE(app.navigator()->topPage()->arguments(), (QVariantMap{{"groupName", "initial"}}));
    // Back closes the settings page, then the frame stays whatever happens.
    QTest::keyClick(&app, Qt::Key_Escape);
    QCOMPARE(app.navigator()->depth(), 1);
    // A second back, by Alt+Left, finds only the frame and leaves depth at 1.
    QTest::keyClick(&app, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(app.navigator()->depth(), 1);
    QVERIFY(frameOf(app));
  }

  void setupDoneShowsTheFrameAlone() {
    TestEnv env;
    env.setSetting("setup_done", "1");
    MyApp app(AppRoutes::routes());
    QTRY_VERIFY(app.navigator());
    // The short wait gives any settings page time to be pushed, so depth 1 shows that none was.
    QTest::qWait(30);
    QCOMPARE(app.navigator()->depth(), 1);
  }

  void backReachesTheCurrentTabAndClosesSheetsFirst() {
    TestEnv env;
    // "true" is taken as done, like "1".
    env.setSetting("setup_done", "true");
    MyApp app(AppRoutes::routes());
    app.resize(800, 600);
    app.show();
    QTRY_VERIFY(app.navigator());
    BottomMenu* frame = frameOf(app);
    frame->tabNavigator(0)->pushNamed("/test");
    BottomSheet::show(frame, new QLabel("sheet"));
    QVERIFY(BottomSheet::openIn(&app));
    // The first back only closes the sheet, leaving the tab's stack at 2; the second back pops the
    // tab page.
    app.systemBack();
    QTRY_VERIFY(!BottomSheet::openIn(&app));
    QCOMPARE(frame->tabNavigator(0)->depth(), 2);
    app.systemBack();
    QCOMPARE(frame->tabNavigator(0)->depth(), 1);
  }

  void restartRebuildsEverythingBelowTheWrapper() {
    TestEnv env;
    env.setSetting("setup_done", "1");
    RestartKey key;
    // The wrapper builds MyApp through this factory. restart builds a new child and raises
    // generation from 0 to 1. The old child goes away only later, which is why the QPointer is
    // polled.
    RestartWidget wrapper([] { return new MyApp(AppRoutes::routes()); }, key);
    QPointer<QWidget> first = wrapper.child();
    QTRY_VERIFY(static_cast<MyApp*>(wrapper.child())->navigator());
    wrapper.restart();
    QVERIFY(wrapper.child() != first.data());
    QCOMPARE(wrapper.generation(), 1);
    QTRY_VERIFY(!first);
    QTRY_VERIFY(static_cast<MyApp*>(wrapper.child())->navigator());
  }

  // The program's entry point lets the POS back-end calls find the stored POS token.
  void entryPointGivesPosCallsTheStoredToken() {
    TestEnv env;
    // With the token source cleared, any token the call carries must come from what
    // posKorbiCreateApp installs.
    PosApi::setTokenSource({});
    FakeServer server;
    server.reply(QStringLiteral("/api/x"), 200, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    SecureStore::instance().write(QStringLiteral("token_pos"), QStringLiteral(R"({"access_token":"tok"})"));
    const std::unique_ptr<QWidget> app(posKorbiCreateApp(POS_SOURCE_DIR, 0, nullptr));
    QVERIFY(app);
    QVERIFY(awaitFuture(PosApi::get(QStringLiteral("/api/x"))).isSuccess());
    // The stored access_token is expected as a Bearer header on the request.
    QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer tok"));
  }

  // The program's entry point lets the community requests find the stored community token.
  void entryPointGivesCommunityRequestsTheStoredToken() {
    TestEnv env;
    posts::setCommunityLogin({});
    // The expiry is an hour ahead, so the stored token is not treated as expired.
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 3600;
    SecureStore::instance().write(QStringLiteral("token_forum"),
                                  JsonUtil::dump(Json{{"access_token", "forum"}, {"expires_at", later}}));
    const std::unique_ptr<QWidget> app(posKorbiCreateApp(POS_SOURCE_DIR, 0, nullptr));
    QVERIFY(app);
    QObject context;
    const NotifyBack token = awaitFuture(posts::validCommunityToken(&context));
    QVERIFY(token.status);
    QCOMPARE(token.data.toString(), QStringLiteral("forum"));
  }

  void restartWithoutWrapperOnlyWarns() {
    // With no wrapper built, the restart key has no state, and restartApp only logs a warning that
    // mentions restartKey.
    QVERIFY(!restartKey().state);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("restartKey"));
    RestartWidget::restartApp();
  }
};

POS_TEST(MyAppTest)
#include "my_app_test.moc"
