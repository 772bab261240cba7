/*
 * Tests InventoryMovementModel, the per-variant stock rows in pos_inventory_movements, with a
 * fresh TestEnv database for each test. The checks cover adding to or setting quantities, reading
 * rows and maps, keyword and sort paging, the low-stock alert lists and totals, matching server
 * rows during download, and deletion. Helpers insert products, variants and stock rows directly,
 * so ids start at 1 and rise in insertion order, which the paging checks treat as newest-first
 * order. Two tests use HeldWrite so another connection writes while the model waits for the write
 * lock.
 */
#include <QTest>
#include <algorithm>

#include "config/sql.h"
#include "modules/pos/products/models/keyword_search_clause.h"
#include "modules/pos/products/viewmodels/list_product_view_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/services/inventory_service.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class InventoryMovementModelTest : public QObject {
  Q_OBJECT

 private:
  static qint64 product(const QString& name, const QString& sku = QString(), const QString& slug = QString()) {
    return Sql::insert("pos_products", {{"name", name}, {"sku", sku}, {"search_slug", slug}});
  }
  // The sale price is always twice price_in, and the alert level defaults to NULL, meaning no
  // alert.
  static qint64 variant(qint64 productId, const QVariant& name, const QVariant& alert = {}, double priceIn = 0) {
    return Sql::insert("pos_product_variants", {{"product_id", productId},
                                                {"name", name},
                                                {"alert_quantity", alert},
                                                {"price_in", priceIn},
                                                {"price", priceIn * 2}});
  }
  // Taking QVariant lets a test store a NULL variant id or a fractional quantity.
  static qint64 stock(qint64 productId, const QVariant& variantId, const QVariant& quantity) {
    return Sql::insert("pos_inventory_movements",
                       {{"product_id", productId}, {"variant_id", variantId}, {"quantity", quantity}});
  }
  static int rowCount() { return Sql::scalar("SELECT count(*) FROM pos_inventory_movements").toInt(); }

 private Q_SLOTS:
  void insertOrUpdateAddsOrSets() {
    TestEnv env;
    // Without the second argument the quantity is added, so 5 then 3 gives 8 on the one row; with
    // true, the next call sets it to 3.
    InventoryMovementModel::insertOrUpdate({.productId = 1, .variantId = 2, .quantity = 5});
    InventoryMovementModel::insertOrUpdate({.productId = 1, .variantId = 2, .quantity = 3});
    QCOMPARE(rowCount(), 1);
    QCOMPARE(InventoryMovementModel::findByVariantId(2)->quantity, 8);

    InventoryMovementModel::insertOrUpdate({.productId = 1, .variantId = 2, .quantity = 3}, true);
    QCOMPARE(rowCount(), 1);
    QCOMPARE(InventoryMovementModel::findByVariantId(2)->quantity, 3);

    // A pair without a row gets one with the given quantity, also when setting.
    InventoryMovementModel::insertOrUpdate({.productId = 1, .variantId = 4, .productIdBackend = 9, .quantity = 7}, true);
    const auto row = InventoryMovementModel::findByProductAndVariantId(1, 4);
    QVERIFY(row);
    QCOMPARE(row->quantity, 7);
    QCOMPARE(row->productIdBackend, std::optional<qint64>(9));
    QCOMPARE(row->synced, std::optional<int>(0));

    // No floor: 1 - 2 = -1.
    InventoryMovementModel::insertOrUpdate({.productId = 1, .variantId = 4, .quantity = 1}, true);
    InventoryMovementModel::insertOrUpdate({.productId = 1, .variantId = 4, .quantity = -2});
    QCOMPARE(InventoryMovementModel::findByVariantId(4)->quantity, -1);
  }

  void insertOrUpdateFailureChangesNothing() {
    TestEnv env;
    stock(1, 2, 5);
    // The trigger aborts every update, so adding to the existing row throws. The quantity stays 5,
    // and transactionDepth back at 0 shows no transaction is left open.
    Sql::exec("CREATE TRIGGER refuse BEFORE UPDATE ON pos_inventory_movements BEGIN SELECT RAISE(ABORT, 'no'); END");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, InventoryMovementModel::insertOrUpdate({.productId = 1, .variantId = 2, .quantity = 3}));
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_inventory_movements").toInt(), 5);
    QCOMPARE(DatabaseHelper::instance().transactionDepth, 0);
  }

  void fromMapReadsNullsAndTruncates() {
    TestEnv env;
    // A stored 2.7 reads back as 2, a NULL variant id as nullopt, and isExpanded starts false.
    const qint64 id = stock(3, QVariant(), 2.7);
    auto row = InventoryMovementModel::getListByProductId(3).value(0);
    QCOMPARE(row.id, std::optional<qint64>(id));
    QCOMPARE(row.quantity, 2);
    QCOMPARE(row.variantId, std::nullopt);
    QCOMPARE(row.idBackend, std::nullopt);
    QVERIFY(!row.isExpanded);
    // A missing quantity reads as 0 and a missing synced as 0, but a null product_id throws
    // DatabaseError.
    QCOMPARE(InventoryMovementModel::fromMap({{"product_id", 3}}).quantity, 0);
    QCOMPARE(InventoryMovementModel::fromMap({{"product_id", 3}}).synced, std::optional<int>(0));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, InventoryMovementModel::fromMap({{"product_id", QVariant()}}));

    // toMap returns exactly these seven keys, so synced and productName are not written through
    // it.
    const QVariantMap map = InventoryMovementModel{.productId = 3, .variantId = 4, .quantity = 1}.toMap();
    QCOMPARE(map.keys(), QStringList({"id", "id_backend", "product_id", "product_id_backend", "quantity", "variant_id",
                                      "variant_id_backend"}));
  }

  void getPagePagesAndSorts() {
    TestEnv env;
    const qint64 p = product("Phone");
    // Quantity is i % 3, so variant 25 holds 1. The default order is newest first: variant 25
    // leads page 1, and page 2 starts at variant 5.
    for (int i = 1; i <= 25; ++i) stock(p, i, i % 3);  // quantities 1 2 0 1 2 0 ...
    const auto first = InventoryMovementModel::getPage(1);
    QCOMPARE(first.size(), 20);
    QCOMPARE(first.first().variantId, std::optional<qint64>(25));
    QCOMPARE(first.first().productName, QStringLiteral("Phone"));
    QCOMPARE(InventoryMovementModel::getPage(2).size(), 5);
    QCOMPARE(InventoryMovementModel::getPage(2).first().variantId, std::optional<qint64>(5));

    // Sorting by quantity breaks ties newest first. The highest quantity, 2, falls on i = 2, 5, …,
    // 23, so 23 then 20 lead; in ascending order quantity 0 falls on multiples of 3, newest 24.
    const auto desc = InventoryMovementModel::getPage(1, {}, "desc");
    QCOMPARE(desc[0].quantity, 2);
    QCOMPARE(desc[0].variantId, std::optional<qint64>(23));  // equal quantities: newest first
    QCOMPARE(desc[1].variantId, std::optional<qint64>(20));
    const auto asc = InventoryMovementModel::getPage(1, {}, "asc");
    QCOMPARE(asc[0].quantity, 0);
    QCOMPARE(asc[0].variantId, std::optional<qint64>(24));
  }

  void getPageKeyword_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");  // product names, newest row first
    // Products are inserted in the order Ốp lưng, iPhone 15 Pro, iPhone 14, Samsung A15, so the
    // unfiltered list runs backwards; a blank keyword filters nothing.
    QTest::newRow("no keyword") << "" << QStringList{"Samsung A15", "iPhone 14", "iPhone 15 Pro", "Ốp lưng"};
    QTest::newRow("blank keyword") << "   " << QStringList{"Samsung A15", "iPhone 14", "iPhone 15 Pro", "Ốp lưng"};
    // Every word must match some column, not the same one. iPhone 14 lacks "15", and Samsung A15
    // has "15" but no "ip", so only iPhone 15 Pro remains.
    QTest::newRow("words in different columns") << "ip 15" << QStringList{"iPhone 15 Pro"};
    // The keyword matches regardless of case, accents and extra spaces.
    QTest::newRow("folded and case-blind") << "  ỐP   LƯNG " << QStringList{"Ốp lưng"};
    // Part of the sku SAM-A15 is enough to match.
    QTest::newRow("sku") << "sam-a" << QStringList{"Samsung A15"};
    QTest::newRow("quote stays a value") << "x' OR 1=1 --" << QStringList{};
  }
  void getPageKeyword() {
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    TestEnv env;
    stock(product("Ốp lưng", "OP1", "op lung"), 1, 1);
    stock(product("iPhone 15 Pro", "IP", "iphone 15 pro"), 2, 1);
    stock(product("iPhone 14", "IP14", "iphone 14"), 3, 1);
    stock(product("Samsung A15", "SAM-A15", "samsung a15"), 4, 1);
    QStringList names;
    for (const auto& row : InventoryMovementModel::getPage(1, keyword)) names << row.productName;
    QCOMPARE(names, expected);
  }

  void getPageKeywordAcrossManyRows() {
    TestEnv env;
    const qint64 wanted = product("Tai nghe Bluetooth", "TN1", "tai nghe bluetooth");
    const qint64 other = product("Cáp sạc", "CS1", "cap sac");
    {
      // The roughly 3,075 inserts share one transaction and are committed before any read.
      SqlTransaction bulk;
      // Row ids: the wanted product takes 1–10 (variants 1–10), the other product 11–3050, and the
      // wanted product again 3051–3075 (variants 11–35). Page 1 is variants 35 to 16; page 2 runs
      // from 15 down to 1, 15 rows, so matching reaches the oldest rows across thousands of newer
      // ones.
      for (int i = 1; i <= 10; ++i) stock(wanted, i, i);            // oldest rows match
      for (int i = 1; i <= 3040; ++i) stock(other, 100 + i, 1);     // thousands of newer rows do not
      for (int i = 11; i <= 35; ++i) stock(wanted, i, i);           // the newest rows match
      bulk.commit();
    }
    auto variants = [](const QList<InventoryMovementModel>& rows) {
      QList<qint64> ids;
      for (const auto& row : rows) ids << *row.variantId;
      return ids;
    };
    QList<qint64> newest;
    for (int i = 35; i >= 16; --i) newest << i;
    QCOMPARE(variants(InventoryMovementModel::getPage(1, "nghe")), newest);
    // The second page runs past the newest rows into the oldest ones.
    QCOMPARE(variants(InventoryMovementModel::getPage(2, "nghe")),
             (QList<qint64>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    QCOMPARE(InventoryMovementModel::getPage(3, "nghe").size(), 0);
    // Sorted by quantity descending, the largest match is variant 35 with quantity 35.
    const auto bySize = InventoryMovementModel::getPage(1, "bluetooth", "desc");
    QCOMPARE(bySize.size(), 20);
    QCOMPARE(bySize.first().quantity, 35);
    QCOMPARE(bySize.first().productName, QStringLiteral("Tai nghe Bluetooth"));
  }

  void keywordPagesFollowThePlainRule_data() {
    QTest::addColumn<QString>("keyword");
    QTest::newRow("common") << "ốp samsung";
    QTest::newRow("common, one word") << "sạc";
    QTest::newRow("rare, only in old rows") << "loa nokia";
    QTest::newRow("rare, few new rows") << "pin";
    QTest::newRow("absent") << "zzz";
  }
  void keywordPagesFollowThePlainRule() {
    QFETCH(QString, keyword);
    TestEnv env;
    const qint64 loa = product("Loa Nokia", "LN1", "loa nokia");
    const qint64 pin = product("Pin dự phòng", "PD1", "pin du phong");
    const QList<qint64> common{product("Ốp lưng Samsung", "OL1", "op lung samsung"),
                               product("Cáp sạc iPhone", "CS1", "cap sac iphone"),
                               product("Tai nghe Oppo", "TN1", "tai nghe oppo")};
    {
      SqlTransaction bulk;
      for (int i = 1; i <= 30; ++i) stock(loa, i, i);  // older than the newest 3,000 rows
      // Ids 1–30 are loa rows; ids 31–3330 take pin every 500th i (six rows) and otherwise cycle
      // the three common products, with quantity i % 7.
      for (int i = 1; i <= 3300; ++i) stock(i % 500 == 0 ? pin : common[i % 3], 100 + i, i % 7);
      bulk.commit();
    }
    // The plain keyword rule over the whole table, newest first.
    const KeywordClause plain = keywordSearchClause(keyword, "p.");
    const QString sql = "SELECT im.id FROM pos_inventory_movements im LEFT JOIN pos_products p ON im.product_id = p.id "
                        "WHERE " + plain.where + " ORDER BY im.id DESC LIMIT 20 OFFSET ?";
    for (int page = 1; page <= 3; ++page) {
      QList<qint64> expected;
      for (const auto& row : Sql::select(sql, plain.args + QVariantList{(page - 1) * 20})) expected << row["id"].toLongLong();
      QList<qint64> got;
      for (const auto& row : InventoryMovementModel::getPage(page, keyword)) got << *row.id;
      QCOMPARE(got, expected);
    }
  }

  void alertPagesGiveTheWholeList() {
    TestEnv env;
    const qint64 p = product("Cáp");
    for (int i = 0; i < 50; ++i) {
      // Every fourth variant has no alert level, and the others alert at 3. The summed quantity is
      // i % 5, plus 1 when i % 5 < 3, so only i % 5 == 4 rises above 3. That leaves 37 alerting
      // variants minus 7, which is 30, so the alert list needs two pages.
      const qint64 v = variant(p, QString::number(i), i % 4 == 0 ? QVariant() : QVariant(3));
      stock(p, v, i % 5);  // at or below 3 unless 4 or without an alert level
      if (i % 5 < 3 && i % 4 != 0) stock(p, v, 1);  // a second row counts towards the sum
    }
    QList<qint64> whole;
    for (const auto& row : InventoryMovementModel::getAlertStocks()) whole << *row.variantId;
    std::sort(whole.begin(), whole.end());
    QVERIFY(whole.size() > 20);
    QList<qint64> paged;
    for (int page = 1; page <= 3; ++page) {
      const auto rows = InventoryMovementModel::getAlertStocksPage(page);
      QVERIFY(rows.size() <= 20);
      for (const auto& row : rows) {
        paged << *row.variantId;
        QCOMPARE(row.name, QStringLiteral("Cáp ") + row.variantName);
      }
    }
    // Comparing with the sorted whole list means the pages come in ascending variant id order with
    // nothing lost or repeated; each row's name is the product name, a space, then the variant
    // name.
    QCOMPARE(paged, whole);
  }

  void alertStocks() {
    TestEnv env;
    const qint64 p = product("Cáp");
    // Alert level 0 keeps a variant out of this list even at −3.
    const qint64 never = variant(p, "alert 0", 0);
    stock(p, never, -3);
    const qint64 empty = variant(p, "no stock", 5);
    const qint64 twoRows = variant(p, "two rows", 5);
    stock(p, twoRows, 2);
    stock(p, twoRows, 2);
    const qint64 enough = variant(p, "enough", 5);
    stock(p, enough, 6);
    const qint64 noName = variant(p, QVariant(), 1);  // a nameless variant must not break the list
    stock(p, noName, -1);

    QMap<qint64, InventoryMovementModel> byVariant;
    for (const auto& row : InventoryMovementModel::getAlertStocks()) byVariant.insert(*row.variantId, row);
    // The alert list has the variant with no stock row at quantity 0, the two rows summed to 4 (at
    // most 5), and the nameless variant at −1; "enough" at 6 is left out.
    QCOMPARE(byVariant.keys(), (QList<qint64>{empty, twoRows, noName}));
    QCOMPARE(byVariant[empty].quantity, 0);
    QCOMPARE(byVariant[twoRows].quantity, 4);
    QCOMPARE(byVariant[twoRows].name, QStringLiteral("Cáp two rows"));
    QCOMPARE(byVariant[twoRows].productId, p);
    // Summed rows belong to no single stock row, so id and synced are empty.
    QCOMPARE(byVariant[twoRows].id, std::nullopt);
    QCOMPARE(byVariant[twoRows].synced, std::nullopt);
    QCOMPARE(byVariant[noName].quantity, -1);
    QCOMPARE(byVariant[noName].variantName, QStringLiteral(""));
    QCOMPARE(byVariant[noName].name, QStringLiteral("Cáp "));
  }

  void totalStats() {
    TestEnv env;
    // On an empty table the totals are zeros, not nulls.
    auto stats = InventoryMovementModel::getTotalStats();
    QCOMPARE(stats["total_quantity"].toLongLong(), 0);
    QCOMPARE(stats["total_value"].toDouble(), 0.0);
    QCOMPARE(stats["low_stock_count"].toLongLong(), 0);

    const qint64 p = product("Sạc");
    // Total quantity is 3 − 1 + 4 + 10 = 16, without the 50 whose variant does not exist. Value is
    // quantity × price_in, 3000 − 2000 + 40 + 1000 = 2040. Low stock counts a and b, including b
    // at alert level 0, so it is 2.
    stock(p, variant(p, "a", 5, 1000), 3);      // at or below 5: counted
    stock(p, variant(p, "b", 0, 2000), -1);     // alert 0, level -1: counted
    stock(p, variant(p, "c", QVariant(), 10), 4);  // no alert quantity: never counted
    stock(p, variant(p, "d", 2, 100), 10);      // above: not counted
    stock(p, 999, 50);                           // no such variant: left out
    stats = InventoryMovementModel::getTotalStats();
    QCOMPARE(stats["total_quantity"].toLongLong(), 16);
    QCOMPARE(stats["total_value"].toDouble(), 3000.0 - 2000.0 + 40.0 + 1000.0);
    QCOMPARE(stats["low_stock_count"].toLongLong(), 2);
  }

  void saveIntoBackendMatchesByIds() {
    TestEnv env;
    stock(1, 2, 5);
    // Server id 0 and no local id: a new row even though the pair has one.
    auto fresh = InventoryMovementModel::saveIntoBackend({.idBackend = 0, .productId = 1, .variantId = 2, .quantity = 4});
    QVERIFY(fresh.id && *fresh.id > 0);
    QCOMPARE(rowCount(), 2);

    const qint64 stored = Sql::insert("pos_inventory_movements",
                                      {{"id_backend", 7}, {"product_id", 1}, {"variant_id", 3}, {"quantity", 1}});
    // Server id 7 matches the stored row, which takes quantity 9 without a new row being added.
    auto updated = InventoryMovementModel::saveIntoBackend({.idBackend = 7, .productId = 1, .variantId = 3, .quantity = 9});
    QCOMPARE(updated.id, std::optional<qint64>(stored));
    QCOMPARE(rowCount(), 3);
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_inventory_movements WHERE id = ?", {stored}).toInt(), 9);

    // Matched by local id, the row is rewritten from the given fields, so the unset idBackend
    // leaves id_backend NULL.
    auto byLocal = InventoryMovementModel::saveIntoBackend({.id = stored, .productId = 1, .variantId = 3, .quantity = 2});
    QCOMPARE(byLocal.id, std::optional<qint64>(stored));
    QVERIFY(Sql::scalar("SELECT id_backend FROM pos_inventory_movements WHERE id = ?", {stored}).isNull());
  }

  // Another connection stores the server's row while the download waits for the write
  // lock: the row is updated, the variant keeps one stock row.
  void saveIntoBackendMatchesARowStoredMeanwhile() {
    TestEnv env;
    rowCount();  // the file exists before the other connection opens it
    InventoryMovementModel saved;
    {
      // The worker's insert of server id 7 lands while saveIntoBackend waits for the lock. The
      // model must look for id 7 after taking the lock, find row 1 and update it to 9, not insert
      // a twin.
      HeldWrite worker([] {
        Sql::insert("pos_inventory_movements", {{"id_backend", 7}, {"product_id", 1}, {"variant_id", 2}, {"quantity", 1}});
      });
      saved = InventoryMovementModel::saveIntoBackend({.idBackend = 7, .productId = 1, .variantId = 2, .quantity = 9});
      QVERIFY(worker.result().status);
    }
    QCOMPARE(rowCount(), 1);
    QCOMPARE(saved.id, std::optional<qint64>(1));
    QCOMPARE(InventoryMovementModel::findByVariantId(2)->quantity, 9);
  }

  // A restored or hand-edited file can give a variant two stock rows. Every reader of one
  // row takes the lowest id, even where an index lists the rows in another order (the
  // stock index orders a pair's rows by quantity, so 3 would come before 7).
  void firstStockRowIsTheLowestIdEverywhere() {
    TestEnv env;
    const qint64 p = product(QStringLiteral("Ốp lưng"), QStringLiteral("OP"));
    const qint64 v = variant(p, QStringLiteral("Đen"));
    const qint64 first = stock(p, v, 7);
    const qint64 second = stock(p, v, 3);
    QVERIFY(first < second);

    ListProductViewModel list;
    // The product list view model shows stock 7, from the lower id, not 3.
    QVERIFY(list.loadDatas().status);
    QCOMPARE(*list.products.first().variants.first().stockQuantity, 7);
    const QList<InventoryMovementModel> rows = InventoryMovementModel::getListByProductId(p);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.first().id, std::optional<qint64>(first));
    QCOMPARE(rows.first().quantity, 7);
    QCOMPARE(InventoryMovementModel::findByVariantId(v)->quantity, 7);
    // The stock check reads the same 7: 5 fit, 8 do not and the answer names 7.
    QVERIFY(InventoryService::checkStock({{.productId = p, .variantId = v, .quantity = 5}}).success);
    const StockCheckResult tooMany = InventoryService::checkStock({{.productId = p, .variantId = v, .quantity = 8}});
    QVERIFY(!tooMany.success);
    QCOMPARE(tooMany.quantity, std::optional<int>(7));
    // A stock entry adds to that same row.
    InventoryMovementModel::insertOrUpdate({.productId = p, .variantId = v, .quantity = 1});
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_inventory_movements WHERE id = ?", {first}).toInt(), 8);
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_inventory_movements WHERE id = ?", {second}).toInt(), 3);
    // The newest-row lookup stays the newest.
    QCOMPARE(InventoryMovementModel::findByProductAndVariantId(p, v)->id, std::optional<qint64>(second));
  }

  void findAndDelete() {
    TestEnv env;
    const qint64 a = stock(1, 2, 1);
    const qint64 b = stock(1, 2, 2);
    const qint64 c = stock(5, 6, 3);
    // findByVariantId gives the lowest id, a, while findByProductAndVariantId gives the highest
    // for the pair, b.
    QCOMPARE(InventoryMovementModel::findByVariantId(2)->id, std::optional<qint64>(a));
    QCOMPARE(InventoryMovementModel::findByProductAndVariantId(1, 2)->id, std::optional<qint64>(b));
    QVERIFY(!InventoryMovementModel::findByVariantId(42));
    QCOMPARE(InventoryMovementModel::getListByProductId(1).size(), 2);
    // An empty id list deletes nothing. For a, c and the missing 1000 the count is 2, leaving b as
    // product 1's only row, which deleteByProductId then removes.
    QCOMPARE(InventoryMovementModel::deleteMultipleByIds({}), 0);
    QCOMPARE(InventoryMovementModel::deleteMultipleByIds({a, c, 1000}), 2);
    QCOMPARE(InventoryMovementModel::deleteByProductId(1), 1);
    QCOMPARE(rowCount(), 0);
  }
};

POS_TEST(InventoryMovementModelTest)
#include "inventory_movement_model_test.moc"
