/*
 * Tests BottomMenu, a four-tab frame in which each tab has its own Navigator. tabTable registers
 * every tab route plus /detail as labels naming their own route. The tests cover mapping a setting
 * value to a tab index, the start tab taken from settings, navigators built at construction,
 * repeated taps on a tab, back handling, unknown routes, and a delayed push after the frame is
 * deleted.
 */
#include <QLabel>
#include <QTest>

#include "modules/layouts/bottom_menu.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/placeholder_screen.h"

namespace {
// Each route builds a QLabel showing its route name. /pos-bill-detail is left out so the not-found
// case can be tested.
RouteTable tabTable() {
  RouteTable table;
  for (const QString& name : BottomMenu::tabRoutes() + QStringList{"/detail"})
    table.insert(name, [](RouteContext& ctx) -> QWidget* { return new QLabel(ctx.name()); });
  return table;
}
}  // namespace

class BottomMenuTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void safeTabIndex_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    // Known names map to 0, 1 and 3. Unmatched names, including expense and empty, give the
    // fallback passed in, 2.
    QTest::newRow("sell") << "sell" << 0;
    QTest::newRow("product") << "product" << 1;
    QTest::newRow("prefixed product") << "enable_module_product" << 1;
    QTest::newRow("accounting") << "accounting" << 3;
    QTest::newRow("expense is no tab") << "expense" << 2;
    QTest::newRow("module code") << "enable_module_pos_app" << 2;
    // The first enable_module_ is removed wherever it occurs: here that leaves product. In the
    // next row, removing one marker leaves enable_module_product, which matches nothing.
    QTest::newRow("only the first marker goes") << "productenable_module_" << 1;
    QTest::newRow("second marker stays") << "enable_module_enable_module_product" << 2;
    QTest::newRow("empty") << "" << 2;
  }
  void safeTabIndex() {
    QFETCH(QString, value);
    QFETCH(int, expected);
    QCOMPARE(BottomMenu::safeTabIndex(value, 2), expected);
  }

  void startTabFollowsTheSetting() {
    TestEnv env;
    env.setSetting("default_tab", "enable_module_accounting");
    BottomMenu menu(tabTable());
    // The menu starts at tab 0 and switches to the setting's tab later, so the check uses QTRY.
    QCOMPARE(menu.currentIndex(), 0);
    QTRY_COMPARE(menu.currentIndex(), 3);
  }

  void allTabsAreBuiltAtOnceOnTheirRoutes() {
    TestEnv env;
    BottomMenu menu(tabTable());
    for (int i = 0; i < 4; ++i) {
      // Right after construction, each tab's navigator holds exactly its own route.
      QCOMPARE(menu.tabNavigator(i)->depth(), 1);
      QCOMPARE(menu.tabNavigator(i)->topPage()->routeName(), BottomMenu::tabRoutes()[i]);
    }
  }

  void revisitingATabStacksCopiesAndTappingItClosesThem() {
    TestEnv env;
    BottomMenu menu(tabTable());
    Navigator* products = menu.tabNavigator(1);
    for (int visit = 0; visit < 3; ++visit) {
      // Each return to the product tab from another tab pushes one more copy after a delay,
      // raising the depth from 2 to 3 to 4.
      menu.onTap(1);
      QCOMPARE(menu.currentIndex(), 1);
      // The copy is pushed after a short delay; a loaded machine may take longer.
      QTRY_COMPARE(products->depth(), visit + 2);
      menu.onTap(0);
    }
    // Three visits leave three copies on top of the root.
    QCOMPARE(products->depth(), 4);
    QCOMPARE(products->topPage()->routeName(), QStringLiteral("/pos-product"));
    // The first tab gets no copy.
    QCOMPARE(menu.tabNavigator(0)->depth(), 1);
    menu.onTap(1);
    QTRY_COMPARE(products->depth(), 5);
    menu.onTap(1);
    QCOMPARE(products->depth(), 1);
  }

  void backPopsTheCurrentTabOnlyAndNeverLeaves() {
    TestEnv env;
    BottomMenu menu(tabTable());
    // Back at depth 1 still returns true, so the frame never lets back leave.
    QVERIFY(menu.handleBack());
    QCOMPARE(menu.tabNavigator(0)->depth(), 1);
    menu.tabNavigator(0)->pushNamed("/detail");
    menu.tabNavigator(2)->pushNamed("/detail");
    // Back pops only the current tab (0). Tab 2 keeps its pushed page.
    QVERIFY(menu.handleBack());
    QCOMPARE(menu.tabNavigator(0)->depth(), 1);
    QCOMPARE(menu.tabNavigator(2)->depth(), 2);
  }

  void unknownRouteInATabShowsNotFound() {
    TestEnv env;
    BottomMenu menu(tabTable());
    menu.tabNavigator(1)->pushNamed("/pos-bill-detail");
    auto* page = menu.tabNavigator(1)->topPage();
    QCOMPARE(page->routeName(), QStringLiteral("/pos-bill-detail"));
    QVERIFY(qobject_cast<NotFoundScreen*>(page->screen()));
    QVERIFY(page->screen()->findChild<QLabel*>()->text() == QStringLiteral("404 - Page not found"));
  }

  void delayedPushIsSkippedWhenTheFrameIsGone() {
    TestEnv env;
    // The menu is on the heap so it can be deleted before its delayed push fires. Waiting past
    // kTabPushDelayMs lets the timer run, and the test passes if nothing crashes.
    auto* menu = new BottomMenu(tabTable());
    menu->onTap(2);
    delete menu;
    QTest::qWait(BottomMenu::kTabPushDelayMs + 30);
  }
};

POS_TEST(BottomMenuTest)
#include "bottom_menu_test.moc"
