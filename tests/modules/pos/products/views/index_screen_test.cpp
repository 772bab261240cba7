/*
 * Widget tests of the product list screen, opened through the product routes with blank pages for
 * the screens it links to. addProduct stores each product with one variant and stock 4, and
 * optionally with a server id and synced flag. The tests cover keyword search and settings-driven
 * parts: sync clouds, server menu entries and order-price buttons. They also cover the selection
 * of local and server ids, the confirmed online delete and reloading after the form closes. Paging
 * is checked while the list is hidden, shown and scrolled.
 */
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/products/products_routes.h"
#include "modules/pos/products/viewmodels/list_product_view_model.h"
#include "modules/pos/products/views/index_screen.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/expandable_card.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/view_model_scope.h"

using products::IndexScreen;

namespace {
// The SKU is numbered by the current product count plus one, so each product gets a distinct SKU.
// A server id is set through updateBackEndId, and synced is reset to 0 unless a synced value is
// passed.
qint64 addProduct(const QString& name, std::optional<qint64> idBackend = std::nullopt, int synced = 0) {
  ProductModel p(name, QStringLiteral("SKU%1").arg(Sql::scalar("SELECT count(*) FROM pos_products").toInt() + 1));
  const qint64 id = *ProductModel::save(p).id;
  if (idBackend) ProductModel::updateBackEndId(id, *idBackend, QStringLiteral("2026-01-01 10:00:00"));
  if (idBackend && !synced) Sql::exec("UPDATE pos_products SET synced = 0 WHERE id = ?", {id});
  ProductVariantModel v;
  v.name = QStringLiteral("Đen");
  v.priceIn = 100000;
  v.price = 150000;
  v.productId = id;
  ProductVariantModel::save(v);
  InventoryMovementModel::insertOrUpdate({.productId = id, .variantId = *v.id, .quantity = 4});
  return id;
}

// The product routes with stand-ins for the screens the list opens.
struct ListRig {
  Navigator nav;
  explicit ListRig(const QVariantMap& arguments = {}) : nav(routes()) {
    nav.resize(1000, 700);
    nav.show();
    nav.pushNamed("/pos-product", arguments);
  }
  // Blank pages stand in for the stock, label, category and unit screens the list can open.
  static RouteTable routes() {
    RouteTable table = ProductsRoutes::routes();
    for (const char* stub : {"/pos-stock-add", "/pos-print-lable-add", "/pos-category", "/pos-unit"})
      table.insert(stub, [](RouteContext&) -> QWidget* { return new QWidget; });
    return table;
  }
  IndexScreen* screen() { return qobject_cast<IndexScreen*>(nav.pageAt(0)->screen()); }
  // The list's view model is read from the first page's scope.
  ListProductViewModel* vm() { return nav.pageAt(0)->scope()->read<ListProductViewModel>(); }
  int cards() { return int(screen()->cards().size()); }
};
}  // namespace

class IndexScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void keywordArgumentAndSearchField() {
    TestEnv env;
    addProduct("iPhone 13");
    addProduct("Ốp lưng");
    addProduct("iPhone 14");
    // The keyword argument fills the search field. "ip" matches both iPhone names regardless of
    // case and not "Ốp lưng".
    ListRig rig({{"keyword", "ip"}});
    QCOMPARE(rig.screen()->searchField()->text(), QStringLiteral("ip"));
    QTRY_COMPARE(rig.cards(), 2);
    // Blanks list nothing; the search button clears the field and lists everything.
    rig.screen()->searchField()->clear();
    QTest::keyClicks(rig.screen()->searchField(), "   ");
    QTRY_COMPARE(rig.cards(), 0);
    rig.screen()->findChild<QToolButton*>("searchButton")->click();
    QCOMPARE(rig.screen()->searchField()->text(), QString());
    QTRY_COMPARE(rig.cards(), 3);
  }

  void settingsDecideCloudsServerEntriesAndCartButtons_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("variantOrder");
    QTest::newRow("offline, no order prices") << false << false;
    QTest::newRow("online, order prices") << true << true;
  }
  void settingsDecideCloudsServerEntriesAndCartButtons() {
    QFETCH(bool, online);
    QFETCH(bool, variantOrder);
    TestEnv env;
    // is_online decides the sync clouds and the server menu entries; enable_variant_order decides
    // the order-price button on each card.
    env.setSetting("is_online", online ? "1" : "0");
    env.setSetting("enable_variant_order", variantOrder ? "1" : "0");
    addProduct("Cáp sạc", 55, 1);
    addProduct("Tai nghe");
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 2);
    QTRY_COMPARE(rig.screen()->isOnline(), online);
    const auto clouds = rig.screen()->findChildren<CloudIcon*>();
    QCOMPARE(clouds.size(), online ? 2 : 0);
    // Newest first: "Tai nghe" has no server id and shows unsynced, and "Cáp sạc" shows synced.
    if (online) QCOMPARE(QList<bool>({clouds[0]->isSynced(), clouds[1]->isSynced()}), QList<bool>({false, true}));
    std::unique_ptr<QMenu> menu(rig.screen()->menu()->buildMenu());
    // Online, the menu has two more entries than offline.
    QCOMPARE(menu->actions().size(), online ? 7 : 5);
    for (ExpandableCard* card : rig.screen()->cards()) card->body();  // bodies are built when first opened
    QCOMPARE(rig.screen()->findChildren<QToolButton*>("variantOrderButton").size(), variantOrder ? 2 : 0);
  }

  void longPressTapAndSelectAllDriveBothIdSets() {
    TestEnv env;
    const qint64 local = addProduct("Chưa gửi");
    const qint64 uploaded = addProduct("Đã gửi", 90);
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 2);
    auto card = [&](int i) { return rig.screen()->cards()[i]; };
    Q_EMIT card(1)->longPressed();  // newest first: card 1 is the one never uploaded
    QCOMPARE(rig.screen()->selection().ids(), QList<qint64>{local});
    QVERIFY(rig.screen()->selection().backendIds().isEmpty());
    QVERIFY(card(1)->isSelected());
    Q_EMIT card(0)->tapped();  // in selection mode a tap selects
    // The uploaded card adds its server id 90 alongside its local id.
    QCOMPARE(rig.screen()->selection().backendIds(), QList<qint64>{90});
    // A second tap on a selected card deselects it.
    Q_EMIT card(0)->tapped();
    Q_EMIT card(1)->tapped();  // the last one: selection mode ends
    QVERIFY(!rig.screen()->selection().isSelectionMode);
    Q_EMIT card(0)->tapped();  // outside selection mode a tap opens the card
    QVERIFY(card(0)->isExpanded());
    // Select all takes every local id, but only the server ids that exist, here just 90.
    rig.screen()->handleMenuAction(IndexScreen::BillAction::selectAll);
    QCOMPARE(rig.screen()->selection().ids(), (QList<qint64>{local, uploaded}));
    QCOMPARE(rig.screen()->selection().backendIds(), QList<qint64>{90});
  }

  void confirmedOnlineDeleteRemovesRowsAndSendsServerIds() {
    TestEnv env;
    FakeServer server;
    server.reply("/api/product/bulk-action", 200, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    SecureStore::instance().write("token_pos", R"({"access_token":"tok","refresh_token":"r","expires_at":1})");
    env.setSetting("is_online", "1");
    addProduct("Giữ lại");
    addProduct("Xóa 1", 71);
    addProduct("Xóa 2");
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 3);
    QTRY_VERIFY(rig.screen()->isOnline());
    // Cards 0 and 1 are the two newest, "Xóa 2" and "Xóa 1"; only "Xóa 1" has a server id, 71.
    Q_EMIT rig.screen()->cards()[0]->longPressed();
    Q_EMIT rig.screen()->cards()[1]->longPressed();
    rig.screen()->handleMenuAction(IndexScreen::BillAction::deleteSelected);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = rig.nav.window()->findChild<QDialog*>("confirmDialog")));
    // The confirmation text names the count of selected products.
    QVERIFY(dialog->findChild<QLabel*>("confirmContent")->text().contains("2"));
    dialog->findChild<QPushButton*>("confirmYes")->click();
    QTRY_COMPARE(rig.cards(), 1);
    // The request carries only server id 71; "Xóa 2" is deleted on the device alone.
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"ids":[71],"action":"delete"})"));
    // Both id sets are cleared after the delete.
    QVERIFY(rig.screen()->selection().selectedIds.isEmpty() && rig.screen()->selection().selectedBackendIds.isEmpty());
  }

  void trueResultFromTheFormReloadsFirstPageWithoutKeyword() {
    TestEnv env;
    addProduct("iPhone 13");
    addProduct("Ốp lưng");
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 2);
    QTest::keyClicks(rig.screen()->searchField(), "iphone");
    QTRY_COMPARE(rig.cards(), 1);
    // The card body's edit button opens the form with model "Product".
    rig.screen()->cards()[0]->body()->findChild<QToolButton*>("editButton")->click();
    QCOMPARE(rig.nav.topPage()->routeName(), QStringLiteral("/pos-product-add"));
    QCOMPARE(rig.nav.topPage()->arguments().value("model").toString(), QStringLiteral("Product"));
    // Closing the form with a successful result reloads the first page without the keyword, so
    // both products show while the field keeps its text.
    rig.nav.pop(QVariant::fromValue(NotifyBack::ok("save_success")));
    QTRY_COMPARE(rig.cards(), 2);
    QCOMPARE(rig.screen()->searchField()->text(), QStringLiteral("iphone"));
  }

  // The product tab is built hidden at start: it reads its first page and no other until
  // it is shown.
  void hiddenListReadsOnlyItsFirstPage() {
    TestEnv env;
    {
      // All 70 products are written in one transaction.
      SqlTransaction batch;
      for (int i = 0; i < 70; ++i) addProduct(QStringLiteral("Cáp %1").arg(i));
      batch.commit();
    }
    // The navigator is not shown, so the list stays hidden.
    Navigator nav(ListRig::routes());
    nav.resize(1000, 3000);  // tall enough for every card: only being hidden holds paging back
    nav.pushNamed("/pos-product");
    auto* screen = qobject_cast<IndexScreen*>(nav.pageAt(0)->screen());
    auto* vm = nav.pageAt(0)->scope()->read<ListProductViewModel>();
    QTRY_COMPARE(int(screen->cards().size()), 20);
    // The short wait leaves time for any further page load; the page stays at 1.
    QTest::qWait(50);
    QCOMPARE(vm->page, 1);
    QCOMPARE(int(vm->products.size()), 20);
    nav.show();
    // Once shown in a tall window, the list goes on to load more pages.
    QTRY_VERIFY(vm->page > 1);
  }

  void anotherPageKeepsTheCardsShown() {
    TestEnv env;
    {
      SqlTransaction batch;
      for (int i = 0; i < 45; ++i) addProduct(QStringLiteral("Sạc %1").arg(i));
      batch.commit();
    }
    ListRig rig;  // twenty closed cards fill more than the window: page 2 waits
    QTRY_COMPARE(rig.cards(), 20);
    QCoreApplication::processEvents();
    QCOMPARE(rig.vm()->page, 1);
    ExpandableCard* first = rig.screen()->cards()[0];
    // loadMore appends cards: the first card is the same widget, so the shown cards are not
    // rebuilt.
    rig.vm()->loadMore();
    QCOMPARE(rig.cards(), 40);
    QCOMPARE(rig.screen()->cards()[0], first);
    // Scrolled to the end, the paging entry asks for the last page, then goes.
    QCoreApplication::processEvents();  // the scroll range follows the new height
    // 1 << 20 is 1048576, beyond any scroll range, so the value is clamped to the end of the list.
    rig.screen()->findChild<QScrollArea*>("productScrollArea")->verticalScrollBar()->setValue(1 << 20);
    QTRY_COMPARE(rig.cards(), 45);
    // 20 + 20 + 5 gives 45; the short last page ends paging and hides the paging entry.
    QVERIFY(!rig.vm()->hasMore);
    QVERIFY(rig.screen()->findChild<QWidget*>("pagingEntry")->isHidden());
  }
};

POS_TEST(IndexScreenTest)
#include "index_screen_test.moc"
