/*
 * Exercises the stock list screen and its StockViewModel through a Navigator: each test seeds
 * products with one variant and one inventory-movement row per stock level, opens /pos-stock or
 * /pos-stock-alert, and checks cards, sorting, the low-stock summary, what closing a pushed page
 * does, search, download from a FakeServer, and deletion. ListRig swaps in empty widgets for the
 * pages the list pushes, so a test can pop them with or without a result. The screen and view
 * model are always read from page 0. Online behaviour follows the is_online setting.
 */
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "config/secure_store.h"
#include "config/sql.h"
#include "config/translations.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/stocks_routes.h"
#include "modules/pos/stocks/viewmodels/stock_view_model.h"
#include "modules/pos/stocks/views/index_screen.h"
#include "modules/pos/stocks/widgets/summary_card.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"
#include "ui/view_model_scope.h"

using stocks::IndexScreen;

namespace {

// A product with one variant per level; `alert` is each variant's low-stock threshold.
qint64 addProduct(const QString& name, const QList<int>& levels, int alert = 0, std::optional<qint64> idBackend = {}) {
  // The SKU is the name uppercased with its spaces removed.
  ProductModel product(name, name.toUpper().remove(' '));
  const qint64 id = *ProductModel::save(product).id;
  int n = 0;
  for (int level : levels) {
    ProductVariantModel variant;
    variant.name = QStringLiteral("Loại %1").arg(++n);
    variant.productId = id;
    // An alert of 0 leaves the variant's alertQuantity unset.
    if (alert) variant.alertQuantity = alert;
    ProductVariantModel::save(variant);
    InventoryMovementModel::insertOrUpdate({.productId = id, .variantId = *variant.id, .quantity = level});
    // With idBackend, movement n gets id_backend idBackend + n and synced 1: a product added with
    // 500 and one level gets 501.
    if (idBackend) Sql::exec("UPDATE pos_inventory_movements SET id_backend = ?, synced = 1 WHERE variant_id = ?",
                             {*idBackend + n, *variant.id});
  }
  return id;
}

struct ListRig {
  Navigator nav;
  explicit ListRig(const QVariantMap& arguments = {}, const QString& route = "/pos-stock") : nav(routes()) {
    nav.resize(1100, 700);
    nav.show();
    nav.pushNamed(route, arguments);
  }
  static RouteTable routes() {
    RouteTable table = StocksRoutes::routes();
    for (const char* stub : {"/pos-product-add", "/pos"}) table.insert(stub, [](RouteContext&) -> QWidget* { return new QWidget; });
    // /pos-stock-add is an empty widget here, so the test can pop it with any NotifyBack result it
    // chooses.
    table.insert("/pos-stock-add", [](RouteContext&) -> QWidget* { return new QWidget; });
    return table;
  }
  IndexScreen* screen() { return qobject_cast<IndexScreen*>(nav.pageAt(0)->screen()); }
  StockViewModel* vm() { return nav.pageAt(0)->scope()->read<StockViewModel>(); }
  int cards() { return int(screen()->cards().size()); }
  QList<int> quantities() {
    QList<int> list;
    // Quantities come from the view model rows in list order.
    for (const auto& row : vm()->items) list << row.quantity;
    return list;
  }
  QString snack() {
    const auto bars = SnackBar::visibleIn(nav.window());
    // Empty string when no snack bar is visible, so tests can also check that none is shown.
    return bars.isEmpty() ? QString() : bars.first()->text();
  }
};

}  // namespace

class StockIndexScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void menuAndCloudsFollowTheOnlineSetting_data() {
    QTest::addColumn<bool>("online");
    QTest::newRow("offline") << false;
    QTest::newRow("online") << true;
  }
  // Online adds two menu actions, six against four, and a cloud icon per card.
  void menuAndCloudsFollowTheOnlineSetting() {
    QFETCH(bool, online);
    TestEnv env;
    env.setSetting("is_online", online ? "1" : "0");
    addProduct("Cáp", {3}, 0, 500);
    addProduct("Sạc", {2});
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 2);
    QTRY_COMPARE(rig.screen()->isOnline(), online);
    std::unique_ptr<QMenu> menu(rig.screen()->menu()->buildMenu());
    QCOMPARE(menu->actions().size(), online ? 6 : 4);
    const auto clouds = rig.screen()->findChildren<CloudIcon*>();
    QCOMPARE(clouds.size(), online ? 2 : 0);
    // Cards run newest first: the newer product without id_backend shows unsynced, the older one
    // with a backend id shows synced.
    if (online) QCOMPARE(QList<bool>({clouds[0]->isSynced(), clouds[1]->isSynced()}), QList<bool>({false, true}));
    // The title: the level in bold blue, then the product and variant names.
    const auto* head = rig.screen()->cards()[1]->head();
    QCOMPARE(head->findChild<QLabel*>("quantityLabel")->text(), QStringLiteral(" 3"));
    QCOMPARE(head->findChild<ElidedLabel*>("nameLabel")->fullText(), QStringLiteral(" Cáp Loại 1"));
  }

  void quantitySortAndTheDefaultEntry() {
    TestEnv env;
    addProduct("A", {5});
    addProduct("B", {9});
    addProduct("C", {1});
    addProduct("D", {5});
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 4);
    // Inserted as A 5, B 9, C 1, D 5, so newest first reads 5, 1, 9, 5.
    QCOMPARE(rig.quantities(), (QList<int>{5, 1, 9, 5}));  // newest first
    rig.screen()->chooseSort("desc");
    QCOMPARE(rig.quantities(), (QList<int>{9, 5, 5, 1}));
    // Of the two rows at 5, D is newer and comes first.
    QCOMPARE(rig.vm()->items[1].name, QStringLiteral("D Loại 1"));  // ties newest first
    rig.screen()->chooseSort("asc");
    QCOMPARE(rig.quantities(), (QList<int>{1, 5, 5, 9}));
    rig.screen()->chooseSort(QString());  // "Mặc định" reloads in the default order
    QCOMPARE(rig.quantities(), (QList<int>{5, 1, 9, 5}));
  }

  void lowStockCardAtZeroAndAbove() {
    TestEnv env;
    // Level 8 is above the threshold of 2, so no row counts as low.
    addProduct("Ổn định", {8}, 2);
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 1);
    rig.screen()->showAnalytics();
    QVERIFY(rig.screen()->summary()->isVisibleTo(rig.screen()));
    QTRY_COMPARE(rig.screen()->lowStockCard()->value(), QStringLiteral("0"));
    // At zero the card is grey and not tappable, so the click below leaves the list as it is.
    QVERIFY(!rig.screen()->lowStockCard()->isTappable());
    QCOMPARE(rig.screen()->lowStockCard()->color(), QColor(0x9e, 0x9e, 0x9e));
    QTest::mouseClick(rig.screen()->lowStockCard(), Qt::LeftButton);
    QCOMPARE(rig.cards(), 1);

    // Levels 1, 2 and 9 against a threshold of 3 give two low rows, so the card shows 2 in red.
    addProduct("Sắp hết", {1, 2, 9}, 3);
    rig.screen()->showAnalytics();  // recomputed
    QTRY_COMPARE(rig.screen()->lowStockCard()->value(), QStringLiteral("2"));
    QCOMPARE(rig.screen()->lowStockCard()->color(), QColor(0xf4, 0x43, 0x36));
    QTest::mouseClick(rig.screen()->lowStockCard(), Qt::LeftButton);
    // A click on the low-stock card shows just those two rows.
    QTRY_COMPARE(rig.cards(), 2);
    QCOMPARE(rig.vm()->items[0].name, QStringLiteral("Sắp hết Loại 1"));
    // The paging entry is hidden while the low-stock rows are shown.
    QVERIFY(rig.screen()->list()->findChild<QWidget*>("pagingEntry")->isHidden());
    // Low-stock rows have no local id: selecting them is ignored.
    Q_EMIT rig.screen()->cards()[0]->longPressed();
    QVERIFY(!rig.screen()->selection().isSelectionMode);
    rig.screen()->handleMenuAction(IndexScreen::BillAction::selectAll);
    QTRY_VERIFY(rig.screen()->selection().selectedIds.isEmpty());
    // Events are processed once more so that the delayed fill of selectAll is seen to leave the
    // selection empty too.
    QCoreApplication::processEvents();
    QVERIFY(rig.screen()->selection().selectedIds.isEmpty());
    // The quantity card brings the whole list back.
    QTest::mouseClick(rig.screen()->quantityCard(), Qt::LeftButton);
    // The whole list is four cards: one for the first product and three for the variants of the
    // second.
    QTRY_COMPARE(rig.cards(), 4);
  }

  void alertArgumentOpensOnTheLowStockRows() {
    TestEnv env;
    addProduct("Đủ hàng", {8}, 2);
    addProduct("Sắp hết", {1}, 3);
    // Only the variant at 1 against threshold 3 is low; the one at 8 against 2 is left out.
    ListRig rig({{"isAlert", true}}, "/pos-stock-alert");
    QVERIFY(rig.screen()->isAlert());
    QTRY_COMPARE(rig.cards(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(rig.vm()->items[0].name, QStringLiteral("Sắp hết Loại 1"));
  }

  void stockInReloadsAfterAnyCloseAnEditClosedByBackDoesNothing() {
    TestEnv env;
    const qint64 id = addProduct("Cáp", {3});
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 1);
    rig.screen()->findChild<QToolButton*>("stockInButton")->click();
    QCOMPARE(rig.nav.depth(), 2);
    addProduct("Mới", {1});
    // Popping the stock-in page without a result still reloads the list, so the product added
    // meanwhile shows.
    rig.nav.pop();  // closed without a result
    QTRY_COMPARE(rig.cards(), 2);

    // Index 1 is the older product, the one whose id the edit page receives.
    Q_EMIT rig.screen()->cards()[1]->tapped();
    QVERIFY(rig.screen()->cards()[1]->isExpanded());
    rig.screen()->cards()[1]->body()->findChild<QToolButton*>("stockEditButton")->click();
    QCOMPARE(rig.nav.topPage()->arguments(), (QVariantMap{{"productId", id}, {"edit", true}}));
    addProduct("Khác", {1});
    rig.nav.pop();
    QCoreApplication::processEvents();
    // An edit popped without a result neither reloads nor shows a snack, so the product added
    // meanwhile does not show.
    QCOMPARE(rig.cards(), 2);
    QCOMPARE(rig.snack(), QString());

    rig.screen()->cards()[1]->body()->findChild<QToolButton*>("stockEditButton")->click();
    // Popped with NotifyBack::ok, the list reloads and shows the translated message.
    rig.nav.pop(QVariant::fromValue(NotifyBack::ok("update_success")));
    QTRY_COMPARE(rig.cards(), 3);
    QCOMPARE(rig.snack(), translate("update_success"));

    // After the reload the order is the two newer products, then the first, so index 2 is still
    // the first product.
    rig.screen()->cards()[2]->body()->findChild<QToolButton*>("addCartButton")->click();
    QCOMPARE(rig.nav.topPage()->routeName(), QStringLiteral("/pos"));
    QCOMPARE(rig.nav.topPage()->arguments().value("other"), QVariant(true));
  }

  void searchLoadsOnAPauseAndItsButtonBringsTheToolbarBack() {
    TestEnv env;
    addProduct("iPhone", {1});
    addProduct("Ốp", {1});
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 2);
    rig.screen()->openSearch();
    QVERIFY(rig.screen()->toolbar()->isHidden());
    QTest::keyClicks(rig.screen()->searchField(), "ip");
    // Typing "ip" narrows the list to the one matching product once the keyword is set.
    QVERIFY(rig.vm()->keyword.isEmpty());  // typing goes on: nothing asked yet
    QTRY_COMPARE(rig.vm()->keyword, QStringLiteral("ip"));
    QTRY_COMPARE(rig.cards(), 1);
    // The search button clears the field, shows the toolbar again and reloads the whole list.
    rig.screen()->findChild<QToolButton*>("searchButton")->click();
    QCOMPARE(rig.screen()->searchField()->text(), QString());
    QVERIFY(!rig.screen()->toolbar()->isHidden());
    QTRY_COMPARE(rig.cards(), 2);
  }

  void downloadReloadsThenShowsItsMessage() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    SecureStore::instance().write("token_pos", R"({"access_token":"tok","refresh_token":"r","expires_at":1})");
    env.setSetting("is_online", "1");
    addProduct("Cáp", {3});
    // No levels means no variants; one variant is saved below without a movement row, so the list
    // starts with one card.
    const qint64 remote = addProduct("Sạc", {});
    Sql::exec("UPDATE pos_products SET id_backend = 77 WHERE id = ?", {remote});
    ProductVariantModel variant;
    variant.productId = remote;
    ProductVariantModel::save(variant);
    // The server returns one inventory row for backend product 77, which the local product now
    // carries.
    server.reply("/api/inventory", 200, R"({"data":[{"id":9,"product_id":77,"variant_id_backend":null,"quantity":12}]})");
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 1);
    QTRY_VERIFY(rig.screen()->isOnline());
    rig.screen()->handleMenuAction(IndexScreen::BillAction::sync);
    QTRY_COMPARE(rig.snack(), translate("sys_success"));
    QCOMPARE(rig.cards(), 2);
    // After the download the synced row, with quantity 12, comes first.
    QCOMPARE(rig.quantities().first(), 12);

    rig.screen()->handleMenuAction(IndexScreen::BillAction::uploadToServe);
    QTRY_COMPARE(rig.snack(), translate("upload_not_available"));
  }

  void selectAllAndAConfirmedDelete() {
    TestEnv env;
    addProduct("Một", {1});
    addProduct("Hai", {2});
    addProduct("Ba", {3});
    ListRig rig;
    QTRY_COMPARE(rig.cards(), 3);
    // With nothing selected, no confirmation dialog opens.
    rig.screen()->handleMenuAction(IndexScreen::BillAction::deleteSelected);  // nothing selected
    QCoreApplication::processEvents();
    QVERIFY(!rig.nav.window()->findChild<QDialog*>("confirmDialog"));

    rig.screen()->handleMenuAction(IndexScreen::BillAction::selectAll);
    QVERIFY(rig.screen()->selection().isSelectionMode);
    QVERIFY(rig.screen()->selection().selectedIds.isEmpty());  // filled after a zero delay
    QTRY_COMPARE(rig.screen()->selection().selectedIds.size(), 3);
    QTRY_VERIFY(rig.screen()->cards()[0]->isSelected());
    Q_EMIT rig.screen()->cards()[0]->tapped();  // deselect the newest
    rig.screen()->handleMenuAction(IndexScreen::BillAction::deleteSelected);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = rig.nav.window()->findChild<QDialog*>("confirmDialog")));
    // The confirmation text carries the count of selected rows, 2.
    QVERIFY(dialog->findChild<QLabel*>("confirmContent")->text().contains("2"));
    dialog->findChild<QPushButton*>("confirmYes")->click();
    // Only the newest product, the one deselected, remains, and selection mode ends.
    QTRY_COMPARE(rig.cards(), 1);
    QCOMPARE(rig.vm()->items[0].name, QStringLiteral("Ba Loại 1"));
    QVERIFY(!rig.screen()->selection().isSelectionMode);
    QCOMPARE(rig.snack(), translate("delete_success"));
  }
};

POS_TEST(StockIndexScreenTest)
#include "stock_index_screen_test.moc"
