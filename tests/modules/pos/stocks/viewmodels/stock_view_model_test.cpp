/*
 * Builds products, variants and movement rows, then drives StockViewModel through loadDatas,
 * loadMore, getAlertStocks, loadSummary and deleteMultiple. It reads items, page, hasMore, keyword
 * and the summary fields back to check them. Each row's name joins the product name and the
 * variant name with a space, so missing ones show as "N/A".
 */
#include <QSignalSpy>
#include <QTest>

#include "config/json.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/stocks/viewmodels/stock_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The stock list view model: paging with keyword and order, names, low-stock list,
// summary and deletion.
class StockViewModelTest : public QObject {
  Q_OBJECT

  static qint64 product(const QString& name, const QString& slug) {
    // The SKU is the slug in upper case. A keyword such as "ip" matches "iphone-15" but not
    // "samsung-a5".
    return Sql::insert("pos_products", {{"name", name}, {"sku", slug.toUpper()}, {"search_slug", slug}});
  }
  static qint64 variant(qint64 productId, const QVariant& name, const QVariant& alert = {}) {
    return Sql::insert("pos_product_variants",
                       {{"product_id", productId}, {"name", name}, {"alert_quantity", alert}, {"price_in", 10}, {"price", 20}});
  }
  // A QVariant variantId lets a test store a movement with no variant.
  static qint64 stock(qint64 productId, const QVariant& variantId, int quantity) {
    return Sql::insert("pos_inventory_movements",
                       {{"product_id", productId}, {"variant_id", variantId}, {"quantity", quantity}});
  }
  static QList<int> quantities(const StockViewModel& vm) {
    QList<int> list;
    for (const auto& row : vm.items) list << row.quantity;
    return list;
  }

 private Q_SLOTS:
  // 27 rows of "iphone" (quantity 1 to 27, the newest has the most) and 3 of another product.
  void pagingKeepsKeywordAndOrder() {
    TestEnv env;
    const qint64 phone = product(QStringLiteral("iPhone 15"), QStringLiteral("iphone-15"));
    const qint64 other = product(QStringLiteral("Samsung A5"), QStringLiteral("samsung-a5"));
    // Each iPhone row gets its own variant and the quantity q, so quantities reveal the order.
    for (int q = 1; q <= 27; ++q) stock(phone, variant(phone, QStringLiteral("Màu %1").arg(q)), q);
    for (int q = 1; q <= 3; ++q) stock(other, variant(other, QStringLiteral("Đen")), 100 + q);

    StockViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    QVERIFY(vm.loadDatas(QStringLiteral("ip"), QStringLiteral("asc")).status);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(vm.items.size(), 20);
    QVERIFY(vm.hasMore);
    QCOMPARE(vm.items.first().name, QStringLiteral("iPhone 15 Màu 1"));
    vm.loadMore();
    QCOMPARE(vm.page, 2);
    QVERIFY(vm.hasMore);  // a short page does not end the list
    QList<int> ascending;
    for (int q = 1; q <= 27; ++q) ascending << q;
    QCOMPARE(quantities(vm), ascending);  // the second page continues the order of the first
    vm.loadMore();
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.items.size(), 27);
    QVERIFY(!vm.isLoading());
    spy.clear();
    vm.loadMore();  // after the end: nothing read, still notified
    QCOMPARE(vm.items.size(), 27);
    QCOMPARE(spy.count(), 1);

    // Without order the newest come first; a new first load resets the kept order.
    vm.loadDatas();
    QCOMPARE(vm.items.size(), 20);
    QCOMPARE(vm.items.first().quantity, 103);
    vm.loadMore();
    QCOMPARE(vm.items.size(), 30);
    QCOMPARE(vm.items.last().quantity, 1);
  }

  void namesOfMissingProductsAndVariants() {
    TestEnv env;
    const qint64 p = product(QStringLiteral("Ốp lưng"), QStringLiteral("op-lung"));
    stock(p, variant(p, QStringLiteral("Xanh")), 1);
    stock(p, 999, 2);        // variant gone
    stock(p, QVariant(), 3); // no variant
    stock(777, 998, 4);      // product gone
    StockViewModel vm;
    vm.loadDatas();
    QStringList names;
    for (const auto& row : vm.items) names << row.name;
    // Rows come last inserted first. The missing product gives "N/A" for both parts, and a missing
    // or absent variant gives "N/A" for the variant part.
    QCOMPARE(names, (QStringList{"N/A N/A", "Ốp lưng N/A", "Ốp lưng N/A", "Ốp lưng Xanh"}));
    // 4 rows fill less than a page, so there is no more to load.
    QVERIFY(!vm.hasMore);
  }

  void alertListAndSummary() {
    TestEnv env;
    const qint64 p = product(QStringLiteral("Cáp"), QStringLiteral("cap"));
    // 2 is at or below its alert level of 5 and counts as low. 9 is above it, and the 3m variant
    // has no level, so it never counts.
    stock(p, variant(p, QStringLiteral("1m"), 5), 2);   // low
    stock(p, variant(p, QStringLiteral("2m"), 5), 9);   // fine
    stock(p, variant(p, QStringLiteral("3m")), 4);      // no alert level
    StockViewModel vm;
    vm.loadDatas(QStringLiteral("cap"));
    QCOMPARE(vm.items.size(), 3);
    // The alert list replaces items but keeps the keyword, and the loadMore after it adds nothing.
    QVERIFY(vm.getAlertStocks().status);
    QCOMPARE(vm.items.size(), 1);
    QCOMPARE(vm.items.first().name, QStringLiteral("Cáp 1m"));
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.keyword, QStringLiteral("cap"));
    vm.loadMore();
    QCOMPARE(vm.items.size(), 1);

    QVERIFY(awaitFuture(vm.loadSummary()).status);
    QCOMPARE(vm.totalQuantity, 15);
    // 2 + 9 + 4 = 15 units, and 15 × 10 gives 150 at the price_in of 10, not the price of 20.
    QCOMPARE(vm.totalValue, 150.0);
    QCOMPARE(vm.lowStockCount, 1);

    // With the table gone, both loads fail and leave the earlier totals and items in place.
    Sql::exec("DROP TABLE pos_inventory_movements");
    QVERIFY(!awaitFuture(vm.loadSummary()).status);
    QCOMPARE(vm.totalQuantity, 15);  // kept
    QVERIFY(!vm.loadDatas().status);
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.items.size(), 1);
    QVERIFY(!vm.isLoading());
  }

  // Four rows of product 1 with variants 1 to 4 are deleted one by one. The first list names local
  // rows and the second names server ids.
  void deleteMultiple() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    server.reply(QStringLiteral("/api/stock/bulk-action"), 200, "{}");
    for (int q = 1; q <= 4; ++q) stock(1, q, q);
    StockViewModel vm;
    // Asking to delete with both lists empty is refused before anything is removed.
    QCOMPARE(awaitFuture(vm.deleteMultiple(true, {}, {})).message, QStringLiteral("select_items_to_delete"));
    // Offline, only the local row goes, and no request is made.
    QCOMPARE(awaitFuture(vm.deleteMultiple(false, {1}, {50})).message, QStringLiteral("delete_success"));
    QVERIFY(server.requests().isEmpty());
    // Online without a token: the local rows are gone, the server never asked.
    QCOMPARE(awaitFuture(vm.deleteMultiple(true, {2}, {51})).message, QStringLiteral("sys_error"));
    QVERIFY(server.requests().isEmpty());
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
    // With the token stored, only the server id list (52) is sent.
    QCOMPARE(awaitFuture(vm.deleteMultiple(true, {3}, {52})).message, QStringLiteral("delete_success"));
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"ids":[52],"action":"delete"})"));
    // Rows 1 to 3 were each deleted locally, whatever the server path did, which leaves 1 row.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_inventory_movements").toInt(), 1);
  }
};

POS_TEST(StockViewModelTest)
#include "stock_view_model_test.moc"
