/*
 * Drives the community screens through a Navigator built from AppRoutes: the index screen with its
 * resizable left menu, the category detail page, and the LeftMenu widget on its own. When the
 * index screen opens it downloads the category tree and shows the outcome in a SnackBar, and the
 * menu fills with expansion tiles. The detail page shows posts already in the posts table and
 * downloads only when there are none. The tests wait on widget state with QTRY macros or fixed
 * waits because downloads finish on the event loop.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "config/sql.h"
#include "config/translations.h"
#include "modules/categories/viewmodels/api_load_view_model.h"
#include "modules/categories/viewmodels/category_menu_view_model.h"
#include "modules/categories/viewmodels/category_view_model.h"
#include "modules/categories/views/detail.h"
#include "modules/categories/views/index_screen.h"
#include "modules/categories/widgets/left_menu.h"
#include "modules/categories/widgets/post_list.h"
#include "modules/categories/widgets/resizable_left_menu.h"
#include "modules/route/app_routes.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

using namespace categories;

namespace {
// Two roots, one of them with a child, so the menu shows one expandable tile and, once it is
// opened, two leaf rows.
constexpr const char* kTree = R"({"data": [{"id": 1, "name": "Điện thoại", "children": [{"id": 2, "name": "Samsung"}]},
                                            {"id": 3, "name": "Phụ kiện"}]})";

// Counts recorded requests to one path, since the root probe is recorded as well.
int requestsTo(const FakeServer& server, const QString& path) {
  int n = 0;
  for (const auto& r : server.requests()) n += r.path == path;
  return n;
}

// The category_id stored is the category's backend id, which is how the detail page for id_backend
// 5 finds this cached post.
void addPost(int categoryIdBackend, const char* name) {
  Sql::insert(QStringLiteral("posts"), {{QStringLiteral("id_backend"), 100}, {QStringLiteral("name"), QString::fromUtf8(name)},
                                        {QStringLiteral("category_id"), categoryIdBackend}, {QStringLiteral("likes"), 3}});
}
}  // namespace

// The community start page, the category page and the category menu.
class CategoryScreensTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void firstRunFillsTheMenuWithTheGreenResult() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/"), 200, "ok");
    server.reply(QStringLiteral("/api/category"), 200, kTree);
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    Navigator nav(AppRoutes::routes());
    nav.resize(1200, 700);
    nav.show();
    nav.pushNamed(QStringLiteral("/category_index"));
    auto* screen = qobject_cast<IndexScreen*>(nav.topPage()->screen());
    QVERIFY(screen);
    auto* menu = screen->menuFrame()->menu();
    // The green result is a success SnackBar with the translated success key; the menu then holds
    // a single tile for the root with children, and the empty label is hidden.
    QTRY_VERIFY(!SnackBar::visibleIn(nav.window()).isEmpty());
    const SnackBar* bar = SnackBar::visibleIn(nav.window()).first();
    QVERIFY(bar->isSuccess());
    QCOMPARE(bar->text(), translate(QStringLiteral("update_category_forum_success")));
    QTRY_COMPARE(menu->findChildren<MiniExpansionTile*>().size(), 1);
    QVERIFY(!menu->findChild<QLabel*>(QStringLiteral("categoryMenuEmpty"))->isVisible());

    // A branch only opens and closes; its child is then a row of the menu.
    auto* tile = menu->findChild<MiniExpansionTile*>();
    QVERIFY(!tile->isOpen());
    // Clicking the header toggles the tile without navigating, so the depth stays 1 and the child
    // now shows as a leaf row beside the childless root.
    QTest::mouseClick(tile->header(), Qt::LeftButton);
    QVERIFY(tile->isOpen());
    QCOMPARE(nav.depth(), 1);
    QCOMPARE(menu->findChildren<QWidget*>(QStringLiteral("categoryLeafRow")).size(), 2);
  }

  void offlineShowsNoDataAndNoMessage() {
    TestEnv env;
    // A closed local port makes the probe fail, so no SnackBar appears and the empty-menu label
    // shows.
    env.setInstallSettings({{"community_server_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())}});
    Navigator nav(AppRoutes::routes());
    nav.resize(1200, 700);
    nav.show();
    nav.pushNamed(QStringLiteral("/category_index"));
    auto* screen = qobject_cast<IndexScreen*>(nav.topPage()->screen());
    QTest::qWait(1500);  // the probe fails at once on a closed port
    QVERIFY(SnackBar::visibleIn(nav.window()).isEmpty());
    QVERIFY(screen->menuFrame()->menu()->findChild<QLabel*>(QStringLiteral("categoryMenuEmpty"))->isVisible());
  }

  void detailDownloadsOnlyAnEmptyCategory() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/category/view/7"), 404, "missing");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    addPost(5, "Bài đã lưu");
    Navigator nav(AppRoutes::routes());
    nav.resize(1200, 700);
    nav.show();

    // Category 5 already has a cached post, so it is listed and, after a short wait, no request
    // has been made.
    nav.pushNamed(QStringLiteral("/category_detail"), {{"id", 1}, {"id_backend", 5}, {"name", "Samsung"}, {"children", QVariantList()}});
    auto* cached = qobject_cast<Detail*>(nav.topPage()->screen());
    QTRY_COMPARE(cached->postModel()->rowCount(), 1);
    QTest::qWait(100);
    QVERIFY(server.requests().isEmpty());

    // Category 7 has no posts, so its detail downloads them once; the 404 shows as a plain
    // SnackBar with the error text, and the loading flag is cleared.
    nav.pushNamed(QStringLiteral("/category_detail"), {{"id", 2}, {"id_backend", 7}, {"name", ""}, {"children", QVariantList()}});
    auto* empty = qobject_cast<Detail*>(nav.topPage()->screen());
    QTRY_VERIFY(!SnackBar::visibleIn(nav.window()).isEmpty());
    const SnackBar* bar = SnackBar::visibleIn(nav.window()).first();
    QVERIFY(bar->isPlain());
    QCOMPARE(bar->text(), QStringLiteral("❌ Lỗi API: 404 missing"));
    QCOMPARE(requestsTo(server, QStringLiteral("/api/category/view/7")), 1);
    QVERIFY(!empty->isLoadingApi);
    QCOMPARE(empty->postModel()->rowCount(), 0);

    // A search of blanks opens nothing.
    empty->openSearch();
    empty->searchField()->setText(QStringLiteral("   "));
    empty->search();
    QCOMPARE(nav.topPage()->screen(), empty);
    // The keyword is trimmed before the search route is pushed, and returning from that route
    // clears the field.
    empty->searchField()->setText(QStringLiteral(" ốp "));
    empty->search();
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/forum-thread-search"));
    QCOMPARE(nav.topPage()->arguments().value("keyword").toString(), QStringLiteral("ốp"));
    nav.pop();
    QTRY_VERIFY(empty->searchField()->text().isEmpty());
  }

  void updateTwiceSendsOneRequest() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/"), 200, "ok");
    server.reply(QStringLiteral("/api/category"), 200, kTree);
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    CategoryMenuViewModel menuVm;
    ApiLoadViewModel api;
    Navigator nav(RouteTable{{QStringLiteral("/"), [&](RouteContext&) -> QWidget* { return new LeftMenu(&menuVm, &api); }}});
    nav.show();
    nav.pushNamed(QStringLiteral("/"));
    auto* menu = qobject_cast<LeftMenu*>(nav.topPage()->screen());
    // The second click lands while the first update is still running and sends nothing more; once
    // it finishes, the menu view model holds the two roots.
    QTest::mouseClick(menu->updateButton(), Qt::LeftButton);
    QTest::mouseClick(menu->updateButton(), Qt::LeftButton);
    QTRY_VERIFY(!menu->isUpdating());
    QCOMPARE(requestsTo(server, QStringLiteral("/api/category")), 1);
    QCOMPARE(menuVm.categories.size(), 2);
  }

  void menuWidthStaysWithinItsBounds() {
    // initialWidth takes a tenth of the window width, bounded to 100..400: 400 gives 40, raised to
    // 100; 1500 gives 150; 9000 gives 900, cut to 400.
    QCOMPARE(ResizableLeftMenu::initialWidth(400), 100);
    QCOMPARE(ResizableLeftMenu::initialWidth(1500), 150);
    QCOMPARE(ResizableLeftMenu::initialWidth(9000), 400);
    CategoryMenuViewModel menuVm;
    ApiLoadViewModel api;
    ResizableLeftMenu frame(&menuVm, &api);
    frame.resize(600, 400);
    frame.show();
    QCOMPARE(frame.menuWidth(), 100);  // a tenth of a small window, raised
    // setMenuWidth clamps to the same bounds, so 5 becomes 100 and 1000 becomes 400; the drag
    // handle is 10 wide.
    frame.setMenuWidth(5);
    QCOMPARE(frame.menuWidth(), 100);
    frame.setMenuWidth(1000);
    QCOMPARE(frame.menuWidth(), 400);
    QCOMPARE(frame.handle()->width(), 10);
  }
};

POS_TEST(CategoryScreensTest)
#include "category_screens_test.moc"
