/*
 * Tests the first start and the settings index through the whole app. RestartWidget builds a MyApp
 * from its factory and rebuilds it on restart, counting rebuilds in generation(). appOf, topScreen
 * and snackText pull the app, its top screen and the latest snack text out of the wrapper or
 * window. The cases run the initial group to the main frame, check which index tiles the cached
 * module flags show, check the flags the initial-setup screen stores, and walk the reset sheet's
 * three actions.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "config/preferences.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "main/my_app.h"
#include "modules/route/app_routes.h"
#include "modules/settings/views/index_screen.h"
#include "modules/settings/views/type_screen.h"
#include "modules/settings/widgets/restart_widget.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

// The first start through the restart wrapper, the settings index and its reset sheet.
class FirstRunTest : public QObject {
  Q_OBJECT

  static MyApp* appOf(RestartWidget& wrapper) { return static_cast<MyApp*>(wrapper.child()); }
  static QString snackText(QWidget* window) {
    const auto bars = SnackBar::visibleIn(window);
    // Returns an empty string while no bar is visible, so QTRY_COMPARE keeps polling until the
    // expected text appears.
    return bars.isEmpty() ? QString() : bars.last()->text();
  }
  static QWidget* topScreen(RestartWidget& wrapper) {
    Navigator* nav = appOf(wrapper)->navigator();
    // Null while the app has no navigator or page yet, as just after a restart; qobject_cast of
    // null is null, so callers' QTRY checks simply retry.
    return nav && nav->topPage() ? nav->topPage()->screen() : nullptr;
  }

 private Q_SLOTS:
  void firstRunEndsOnTheMainFrame() {
    TestEnv env;
    RestartWidget wrapper([] { return new MyApp(AppRoutes::routes()); });
    wrapper.resize(900, 700);
    wrapper.show();
    // In a fresh TestEnv the app first shows the type screen; QTRY waits because it appears only
    // after the event loop runs.
    QTRY_VERIFY(qobject_cast<settings::TypeScreen*>(topScreen(wrapper)));
    QCOMPARE(appOf(wrapper)->navigator()->topPage()->arguments().value("groupName").toString(), QStringLiteral("initial"));
    QWidget* screen = topScreen(wrapper);
    QComboBox* combo = nullptr;
    // The combo is built after the screen, so the lookup is retried until it exists.
    QTRY_VERIFY((combo = screen->findChild<QComboBox*>("startTabCombo")));
    auto* save = screen->findChild<QPushButton*>("saveButton");
    QVERIFY(!save->isEnabled());
    // The start tab already shows the first switched-on module; picking it enables save.
    QCOMPARE(combo->currentData().toString(), QStringLiteral("enable_module_pos_app"));
    // Emitting activated with the index from findData acts like a user pick and runs the screen's
    // change handling.
    Q_EMIT combo->activated(combo->findData("enable_module_forum_mobile"));
    QTRY_VERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // No POS token on a first start: stored here, not uploaded.
    QTRY_COMPARE(snackText(&wrapper), translate("save_success_but_sys_error"));
    // The restart is not immediate: the generation is still 0 right after the snack, then turns 1
    // within five seconds.
    QCOMPARE(wrapper.generation(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(wrapper.generation(), 1, 5000);
    QTRY_VERIFY(appOf(wrapper)->navigator());
    // The short wait lets any page the new app would push appear, so depth 1 proves it stayed on
    // its main frame.
    QTest::qWait(50);
    QCOMPARE(appOf(wrapper)->navigator()->depth(), 1);
    QCOMPARE(Preferences::instance().text("setting_setup_done"), QStringLiteral("1"));
    QCOMPARE(getSettingSync("default_tab"), QStringLiteral("enable_module_forum_mobile"));
  }

  void indexTilesFollowTheCache_data() {
    QTest::addColumn<QString>("posApp");
    QTest::addColumn<QString>("posOnline");
    // An empty string means the key is never set at all, not stored as empty.
    QTest::newRow("never saved") << "" << "";
    QTest::newRow("pos only") << "1" << "0";
    QTest::newRow("both") << "true" << "1";
  }
  void indexTilesFollowTheCache() {
    QFETCH(QString, posApp);
    QFETCH(QString, posOnline);
    TestEnv env;
    if (!posApp.isEmpty()) env.setSetting("enable_module_pos_app", posApp);
    if (!posOnline.isEmpty()) env.setSetting("enable_module_pos_online", posOnline);
    Navigator nav(AppRoutes::routes());
    nav.resize(600, 800);
    nav.show();
    nav.pushNamed("/settings");
    auto* index = qobject_cast<settings::IndexScreen*>(nav.topPage()->screen());
    QVERIFY(index);
    // Gives the tiles time to lay out before their visibility is read.
    QTest::qWait(20);
    // The POS tile accepts "1" or "true", the online tile only "1": "never saved" shows neither,
    // "pos only" shows POS, "both" shows both.
    QCOMPARE(index->findChild<QWidget*>("posTile")->isVisible(), posApp == "1" || posApp == "true");
    QCOMPARE(index->findChild<QWidget*>("pos_onlineTile")->isVisible(), posOnline == "1");
    // "connect_serve" is always there and always opens the online group.
    QTest::mouseClick(index->findChild<QPushButton*>("connect_serveTile"), Qt::LeftButton);
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/settings_type"));
    QCOMPARE(nav.topPage()->arguments().value("groupName").toString(), QStringLiteral("pos_online"));
  }

  void initialSetupScreenStoresItsFlags() {
    TestEnv env;
    Navigator nav(AppRoutes::routes());
    nav.resize(600, 400);
    nav.show();
    nav.pushNamed("/initial-setup");
    QWidget* screen = nav.topPage()->screen();
    screen->findChild<QCheckBox*>("posCheckBox")->setChecked(true);
    QTest::mouseClick(screen->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    QTRY_COMPARE(snackText(&nav), translate("save_success_but_sys_error"));
    Preferences& prefs = Preferences::instance();
    QCOMPARE(prefs.value("sales").toBool(), true);
    QCOMPARE(prefs.value("forum").toBool(), false);
    // The screen stores this flag as an integer; the test expects 1.
    QCOMPARE(prefs.value("tab_default").toInt(), 1);
    QCOMPARE(prefs.value("setup_done").toBool(), true);
    // The start check reads the setting, which this screen does not write.
    QVERIFY(!prefs.contains("setting_setup_done"));
  }

  void resetKeepsTheSettingAndWipeStartsOver() {
    TestEnv env;
    env.setSetting("setup_done", "1");
    Preferences& prefs = Preferences::instance();
    prefs.setValue("setup_done", true);
    prefs.setValue("messaging", true);
    prefs.setValue("language", "vi");
    RestartWidget wrapper([] { return new MyApp(AppRoutes::routes()); });
    wrapper.resize(900, 700);
    wrapper.show();
    QTRY_VERIFY(appOf(wrapper)->navigator());
    appOf(wrapper)->navigator()->pushNamed("/settings");
    QWidget* index = topScreen(wrapper);
    // Opens the reset sheet from its tile, presses the named button and waits until the sheet has
    // closed, so each step starts with no sheet open.
    auto sheetAction = [&](const char* name) {
      QTest::mouseClick(index->findChild<QPushButton*>("resetTile"), Qt::LeftButton);
      BottomSheet* sheet = BottomSheet::openIn(&wrapper);
      QVERIFY(sheet);
      QTest::mouseClick(sheet->content()->findChild<QPushButton*>(name), Qt::LeftButton);
      QTRY_VERIFY(!BottomSheet::openIn(&wrapper));
    };

    // Reset removes the ordinary keys but keeps the setting-prefixed flag and the language.
    sheetAction("resetAllButton");
    QCOMPARE(snackText(&wrapper), QStringLiteral("Đã xóa hết cài đặt"));
    QVERIFY(!prefs.contains("setup_done"));
    QVERIFY(!prefs.contains("messaging"));
    QCOMPARE(prefs.text("setting_setup_done"), QStringLiteral("1"));
    QCOMPARE(prefs.text("language"), QStringLiteral("vi"));

    sheetAction("wipeAllButton");
    // Shown once the bar before it has been read.
    QTRY_COMPARE_WITH_TIMEOUT(snackText(&wrapper), QStringLiteral("Đã xóa toàn bộ dữ liệu"), 5000);
    // Wipe leaves no key at all, the language included.
    QVERIFY(prefs.keys().isEmpty());

    // Restart rebuilds the app once; with the keys wiped it opens the initial group again.
    sheetAction("restartButton");
    QCOMPARE(wrapper.generation(), 1);
    QTRY_VERIFY(qobject_cast<settings::TypeScreen*>(topScreen(wrapper)));
    QCOMPARE(appOf(wrapper)->navigator()->topPage()->arguments().value("groupName").toString(), QStringLiteral("initial"));
  }
};

POS_TEST(FirstRunTest)
#include "first_run_test.moc"
