/*
 * Checks the advertisement routes and the index screen. On an empty database, the list page has
 * its 40-pixel bar and the left menu, and shows no cards. Both routes provide AdvViewModel in
 * their page scope. A card whose picture cannot be read shows a grey box 120 high. openLink
 * refuses anything but web addresses and logs each refusal.
 */
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include "modules/advs/advs_routes.h"
#include "modules/advs/viewmodels/adv_view_model.h"
#include "modules/advs/views/index_screen.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"

// The advertisement list screen and the route without a screen.
class AdvsRoutesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void indexShowsTheBarMenuAndAnEmptyList() {
    TestEnv env;
    Navigator nav(AdvsRoutes::routes());
    nav.resize(900, 600);
    nav.show();
    nav.pushNamed(QStringLiteral("/adv-index"));
    auto* screen = qobject_cast<advs::IndexScreen*>(nav.topPage()->screen());
    QVERIFY(screen);
    // The page scope is asked by type whether it provides the view model.
    QVERIFY(nav.topPage()->scope()->provides(typeid(AdvViewModel)));
    auto* bar = screen->findChild<AppBar*>();
    QCOMPARE(bar->title(), QStringLiteral("Quảng cáo"));
    QCOMPARE(bar->height(), 40);
    auto* menu = screen->findChild<ResizableLeftMenu*>();
    QVERIFY(menu);
    QVERIFY(screen->findChildren<QWidget*>(QStringLiteral("advCard")).isEmpty());

    // The update route also gets the view model in its scope.
    nav.pushNamed(QStringLiteral("/adv-update"));
    QVERIFY(nav.topPage()->scope()->provides(typeid(AdvViewModel)));
  }

  void cardWithoutAPictureShowsTheGreyBox() {
    TestEnv env;
    QWidget host;
    QWidget* card = advs::IndexScreen::card({{"name", "Ốp lưng"}, {"localImage", env.path("missing.jpg")}, {"url", "https://x"}}, &host);
    QCOMPARE(card->findChild<QLabel*>(QStringLiteral("advBrokenImage"))->height(), 120);
    QCOMPARE(card->findChild<QLabel*>(QStringLiteral("advName"))->text(), QStringLiteral("Ốp lưng"));
    QCOMPARE(card->findChild<QLabel*>(QStringLiteral("advLocalImage"))->text(), "URL: " + env.path("missing.jpg"));
  }

  void onlyWebAddressesAreOpened() {
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "", "ftp://x/y"}) {
      // Each refusal logs a debug message made of this prefix and the address, and the message
      // must match exactly.
      QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Không mở được ") + QLatin1String(address)));
      QVERIFY(!advs::IndexScreen::openLink(QLatin1String(address)));
    }
  }
};

POS_TEST(AdvsRoutesTest)
#include "advs_routes_test.moc"
