/*
 * Drives the app's Navigator with the real route table to check two chat-page rules. Opening the
 * chat index first shows that page with its 40-pixel blue-grey app bar, then, after a later
 * event-loop turn, leaves only the login page on the stack. On the chat detail page the user
 * button replaces the page instead of pushing onto it. The left menu's entry order is pinned, and
 * its setting entry leads to a route that only the unknown-route builder answers.
 */
#include <QTest>
#include <QToolButton>

#include "modules/chats/widgets/resizable_left_menu.h"
#include "modules/route/app_routes.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/placeholder_screen.h"

// The chat pages: the login rule of the start page and the chat menu.
class ChatsRoutesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void startPageWithoutALoginGivesWayToTheLogin() {
    TestEnv env;
    Navigator nav(AppRoutes::routes());
    nav.resize(900, 600);
    nav.show();
    nav.pushNamed(QStringLiteral("/chat_index"));
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/chat_index"));
    auto* bar = nav.topPage()->screen()->findChild<AppBar*>();
    QCOMPARE(bar->height(), 40);
    QCOMPARE(bar->grab().toImage().pixelColor(bar->width() / 4, 5), QColor(0x37, 0x47, 0x4f));  // blue grey
    // QTRY_COMPARE keeps the event loop running until the redirect lands, while the plain compare
    // before it shows the redirect does not happen inside pushNamed.
    QTRY_COMPARE(nav.topPage()->routeName(), QStringLiteral("/login"));
    QCOMPARE(nav.depth(), 1);
  }

  void userButtonReplacesThePageAndSettingLeadsNowhere() {
    TestEnv env;
    Navigator nav(AppRoutes::routes());
    nav.setUnknownRouteBuilder([](RouteContext&) -> QWidget* { return new NotFoundScreen; });
    nav.resize(900, 600);
    nav.show();
    nav.pushNamed(QStringLiteral("/chat_detail"));
    QTest::mouseClick(nav.topPage()->screen()->findChild<QWidget*>(QStringLiteral("userButton")), Qt::LeftButton);
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/user"));
    // Depth 1 means the detail page was replaced, not covered.
    QCOMPARE(nav.depth(), 1);

    nav.pushNamed(QStringLiteral("/friend_index"));
    QStringList keys;
    for (const auto& entry : chats::ResizableLeftMenu::entries()) keys << QString::fromLatin1(entry.tooltip);
    QCOMPARE(keys, (QStringList{"home", "message", "friend", "clean", "adv", "setting"}));
    auto* menu = nav.topPage()->screen()->findChild<chats::ResizableLeftMenu*>();
    QTest::mouseClick(menu->button(QStringLiteral("setting")), Qt::LeftButton);
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/setting_index"));
    // The setting route has no screen of its own, so the NotFoundScreen from the builder set above
    // is what appears.
    QVERIFY(qobject_cast<NotFoundScreen*>(nav.topPage()->screen()));
  }
};

POS_TEST(ChatsRoutesTest)
#include "chats_routes_test.moc"
