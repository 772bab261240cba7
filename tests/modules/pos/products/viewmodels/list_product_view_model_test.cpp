/*
 * Tests of the product list view model and of the server delete call. Products are added straight
 * through the models. A fresh TestEnv gives them ids that count up from 1, which the ordering
 * checks rely on. The paging tests check the page size of 20, newest-first order and when hasMore
 * ends. Other tests check that each product row carries its own variants, first stock figure and
 * unit name. The delete tests show that local rows go before the server is asked and that only
 * server ids are sent.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/viewmodels/api_go_product_view_model.h"
#include "modules/pos/products/viewmodels/list_product_view_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The product list: pages with variants, stock and unit name, and the local-first delete.
class ListProductViewModelTest : public QObject {
  Q_OBJECT

  static void storeToken() {
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }
  // Saves a product named "Cáp i" with SKU "Ci" and an optional unit, and returns its local id.
  static qint64 addProduct(int i, std::optional<qint64> unitId = std::nullopt) {
    ProductModel p(QStringLiteral("Cáp %1").arg(i), QStringLiteral("C%1").arg(i));
    p.unitId = unitId;
    return *ProductModel::save(p).id;
  }
  // Saves a variant under the given product and returns its local id.
  static qint64 addVariant(qint64 productId, const QString& name) {
    ProductVariantModel v;
    v.name = name;
    v.productId = productId;
    return *ProductVariantModel::save(v).id;
  }
  static int count(const QString& sql) { return Sql::scalar(sql).toInt(); }

 private Q_SLOTS:
  // With a page size of 20, a catalogue of 20 gives an empty second page, 25 a short one and 40 a
  // full one.
  void pagingEnds_data() {
    QTest::addColumn<int>("catalogue");
    QTest::addColumn<int>("afterMore");
    QTest::addColumn<int>("pageAfterMore");
    QTest::newRow("exactly one page") << 20 << 20 << 2;  // the next page is empty
    QTest::newRow("a short second page") << 25 << 25 << 2;
    QTest::newRow("two full pages") << 40 << 40 << 2;
  }
  void pagingEnds() {
    QFETCH(int, catalogue);
    QFETCH(int, afterMore);
    QFETCH(int, pageAfterMore);
    TestEnv env;
    for (int i = 1; i <= catalogue; ++i) addProduct(i);
    ListProductViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    QVERIFY(vm.loadDatas().status);
    QCOMPARE(spy.count(), 2);  // busy, then done
    QCOMPARE(vm.products.size(), 20);
    QCOMPARE(*vm.products.first().id, catalogue);  // newest first
    QVERIFY(vm.hasMore);

    QVERIFY(vm.loadMore().status);
    QCOMPARE(vm.products.size(), afterMore);
    QCOMPARE(vm.page, pageAfterMore);
    // hasMore stays true only when the second page came back full, which happens for the catalogue
    // of 40; a short or empty page ends paging.
    QCOMPARE(vm.hasMore, catalogue == 40);
    QVERIFY(!vm.isLoading());

    if (!vm.hasMore) {
      // At the end of the list a further call changes nothing and stays silent.
      spy.clear();
      vm.loadMore();
      QCOMPARE(spy.count(), 0);
      QCOMPARE(vm.page, pageAfterMore);
    }
  }

  void rowsShowVariantsStockAndUnit() {
    TestEnv env;
    UnitModel box(QStringLiteral("Hộp"), QStringLiteral("h"));
    UnitModel::save(box);
    UnitModel gone(QStringLiteral("Thùng"), QStringLiteral("t"));
    UnitModel::save(gone);
    // Ids run 1 for boxed, 2 for orphan, then 3 to 21. The first page holds ids 21 down to 2, and
    // page 2 holds id 1.
    const qint64 boxed = addProduct(1, box.id);  // oldest: lands on page 2
    const qint64 orphan = addProduct(2, gone.id);
    // The product keeps pointing at a unit row that no longer exists.
    Sql::exec("DELETE FROM pos_units WHERE id = ?", {*gone.id});
    for (int i = 3; i <= 21; ++i) addProduct(i);
    const qint64 red = addVariant(boxed, QStringLiteral("Đỏ"));
    addVariant(boxed, QStringLiteral("Xanh"));
    InventoryMovementModel::insertOrUpdate({.productId = boxed, .variantId = red, .quantity = 7});
    // A page reads every product's variants and stock at once: each keeps its own, and of
    // two stock rows of one variant the first counts.
    const qint64 newest = 21;
    const qint64 black = addVariant(newest, QStringLiteral("Đen"));
    InventoryMovementModel::insertOrUpdate({.productId = newest, .variantId = black, .quantity = 4});
    // A second stock row of 9 for the same variant; the check below expects the first row's 4.
    Sql::exec("INSERT INTO pos_inventory_movements (product_id, variant_id, quantity) VALUES (?, ?, 9)", {newest, black});

    ListProductViewModel vm;
    vm.loadDatas();
    QCOMPARE(vm.products.size(), 20);
    QCOMPARE(*vm.products.first().id, newest);
    QCOMPARE(vm.products.first().variants.size(), 1);
    QCOMPARE(*vm.products.first().variants[0].name, QStringLiteral("Đen"));
    QCOMPARE(*vm.products.first().variants[0].stockQuantity, 4);
    // Product 20 has no variants, and the batch read gives it none of its neighbour's.
    QVERIFY(vm.products[1].variants.isEmpty());
    // The twentieth row is orphan, id 2.
    QCOMPARE(*vm.products.last().id, orphan);
    QCOMPARE(*vm.products.last().unitName, QStringLiteral("N/A"));  // its unit was deleted
    QCOMPARE(*vm.products.first().unitName, QStringLiteral("N/A"));  // no unit reads as unit 0
    vm.loadMore();
    QCOMPARE(vm.products.size(), 21);
    const ProductModel& appended = vm.products.last();
    QCOMPARE(*appended.id, boxed);
    QCOMPARE(*appended.unitName, QStringLiteral("Hộp"));
    QCOMPARE(appended.variants.size(), 2);
    QCOMPARE(*appended.variants[0].stockQuantity, 7);
    QCOMPARE(*appended.variants[1].stockQuantity, 0);  // no stock row

    // A failing read keeps the rows shown and stops paging.
    Sql::exec("ALTER TABLE pos_products RENAME TO pos_products_gone");
    QVERIFY(!vm.loadDatas().status);
    QCOMPARE(vm.products.size(), 21);
    QVERIFY(!vm.hasMore);
    QVERIFY(!vm.isLoading());
  }

  void deleteIsLocalFirst_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("listMessage");
    QTest::newRow("offline") << false << true << 200 << "success";
    QTest::newRow("accepted") << true << true << 200 << "success";
    QTest::newRow("refused") << true << true << 500 << "sys_error";
    QTest::newRow("no token") << true << false << 200 << "sys_error";
  }
  void deleteIsLocalFirst() {
    QFETCH(bool, online);
    QFETCH(bool, token);
    QFETCH(int, status);
    QFETCH(QString, listMessage);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/product/bulk-action"), status, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token) storeToken();
    for (int i = 1; i <= 3; ++i) {
      const qint64 id = addProduct(i);
      InventoryMovementModel::insertOrUpdate({.productId = id, .variantId = addVariant(id, "A"), .quantity = 2});
    }

    ListProductViewModel vm;
    // Empty id lists are refused before anything is deleted.
    QCOMPARE(awaitFuture(vm.deleteMultiple(online, {}, {})).message, QStringLiteral("select_items_to_delete"));
    QCOMPARE(count("SELECT count(*) FROM pos_products"), 3);

    // Local ids 1 and 2 are deleted on the device; server id 70 is the only id the request may
    // carry.
    const NotifyBack result = awaitFuture(vm.deleteMultiple(online, {1, 2}, {70}));
    QCOMPARE(result.message, listMessage);
    // The local rows go first, whatever the server says.
    QCOMPARE(count("SELECT count(*) FROM pos_products"), 1);
    // The stock rows of the deleted products go with them.
    QCOMPARE(count("SELECT count(*) FROM pos_inventory_movements"), 1);

    if (online && token) {
      const FakeServer::Request seen = server.lastRequest();
      QCOMPARE(seen.path, QStringLiteral("/api/product/bulk-action"));
      QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
      QCOMPARE(seen.body, QByteArray(R"({"ids":[70],"action":"delete"})"));
    } else {
      QVERIFY(server.requests().isEmpty());
    }
    if (online) {
      // The outcomes are PosApi::bulkDelete's; the call object is busy until the answer is in.
      ApiGoProductViewModel api;
      // Called with an empty list. Busy is checked right after the call only when a token exists.
      const NotifyFuture direct = api.deleteProductListId({});
      if (token) QVERIFY(api.isLoading());
      // Succeeds only when the server answers 200 and a token is stored.
      QCOMPARE(awaitFuture(direct).status, status == 200 && token);
      QVERIFY(!api.isLoading());
    }
  }
};

POS_TEST(ListProductViewModelTest)
#include "list_product_view_model_test.moc"
