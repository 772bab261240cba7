/*
 * Tests InventoryService against a fresh TestEnv database per test: whether checkStock accepts
 * lines against pos_inventory_movements, how decreaseStock and giveBack change quantities and the
 * is_stock_deducted flag of pos_cart_items, and how both behave inside and outside a caller's
 * SqlTransaction. Each test seeds stock and cart rows through the Sql helpers, calls the service,
 * then reads the rows back. Triggers that RAISE(ABORT) force a database failure on chosen updates.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/stocks/services/inventory_service.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Registered so QTest data columns and QVariant can hold these types.
Q_DECLARE_METATYPE(QList<InventoryLine>)
Q_DECLARE_METATYPE(StockCheckResult)

class InventoryServiceTest : public QObject {
  Q_OBJECT

 private:
  // A null variantId makes a stock row with no variant, as product 2 uses below.
  static void stock(qint64 productId, const QVariant& variantId, int quantity) {
    Sql::insert("pos_inventory_movements", {{"product_id", productId}, {"variant_id", variantId}, {"quantity", quantity}});
  }
  // Tests here seed one row per variant, so this quantity is the variant's level.
  static int stockOf(qint64 variantId) {
    return Sql::scalar("SELECT quantity FROM pos_inventory_movements WHERE variant_id = ?", {variantId}).toInt();
  }
  // A paid cart for user 1; returns its new id.
  static qint64 cart() { return Sql::insert("pos_carts", {{"user_id", 1}, {"name", "Đơn"}, {"status", "paid"}}); }
  // Product and variant may be null, as for quick lines; type defaults to an empty string.
  static qint64 cartLine(qint64 cartId, const QVariant& productId, const QVariant& variantId, int quantity,
                         const QString& type = QString()) {
    return Sql::insert("pos_cart_items", {{"cart_id", cartId},
                                          {"product_id", productId},
                                          {"variant_id", variantId},
                                          {"quantity", quantity},
                                          {"type", type},
                                          {"name", "line"}});
  }
  // Reads 1 once decreaseStock has marked the line and 0 otherwise.
  static int deducted(qint64 lineId) {
    return Sql::scalar("SELECT is_stock_deducted FROM pos_cart_items WHERE id = ?", {lineId}).toInt();
  }

 private Q_SLOTS:
  void checkStock_data() {
    QTest::addColumn<QList<InventoryLine>>("lines");
    QTest::addColumn<QVariantMap>("expected");
    // Stock: product 1 variant 10 has 5, variant 11 has 1, variant 12 has none; product 2 has a row without variant (4).
    const auto ok = QVariantMap{{"success", true}, {"productId", {}}, {"variantId", {}}, {"quantity", {}}, {"required", {}}};
    // The failing line's product and variant, the stock found and the quantity asked.
    auto fail = [](QVariant product, QVariant variant, int quantity, int required) {
      return QVariantMap{{"success", false}, {"productId", product}, {"variantId", variant},
                         {"quantity", quantity}, {"required", required}};
    };
    QTest::newRow("no lines") << QList<InventoryLine>{} << ok;
    // The quick line is ignored despite asking 99; the next line needs 2 of 5.
    QTest::newRow("quick line skipped")
        << QList<InventoryLine>{{.type = "quick", .quantity = 99}, {.productId = 1, .variantId = 10, .quantity = 2}} << ok;
    // Asking exactly the stock held (5 of 5) passes.
    QTest::newRow("equal passes") << QList<InventoryLine>{{.productId = 1, .variantId = 10, .quantity = 5}} << ok;
    QTest::newRow("short") << QList<InventoryLine>{{.productId = 1, .variantId = 11, .quantity = 2}}
                           << fail(qint64(1), qint64(11), 1, 2);
    // Checking stops at the first short line: 6 > 5 is reported, and variant 11 is never named.
    QTest::newRow("first short line only")
        << QList<InventoryLine>{{.productId = 1, .variantId = 10, .quantity = 6}, {.productId = 1, .variantId = 11, .quantity = 2}}
        << fail(qint64(1), qint64(10), 5, 6);
    // A variant with no stock row counts as 0 held.
    QTest::newRow("no stock row for the variant") << QList<InventoryLine>{{.productId = 1, .variantId = 12, .quantity = 1}}
                                                  << fail(qint64(1), qint64(12), 0, 1);
    // A line without a product fails with 0 found, although variant 10 holds 5.
    QTest::newRow("no product fails first")
        << QList<InventoryLine>{{.variantId = 10, .quantity = 3}, {.productId = 1, .variantId = 11, .quantity = 9}}
        << fail(QVariant(), qint64(10), 0, 3);
    // Product 2 with no variant matches the row whose variant is null: 4 of 4.
    QTest::newRow("no variant reads the row without one") << QList<InventoryLine>{{.productId = 2, .quantity = 4}} << ok;
    // Lines are not summed: 3 + 3 = 6 exceeds 5, yet each 3 passes alone.
    QTest::newRow("each line on its own")
        << QList<InventoryLine>{{.productId = 1, .variantId = 10, .quantity = 3}, {.productId = 1, .variantId = 10, .quantity = 3}}
        << ok;
  }
  void checkStock() {
    QFETCH(QList<InventoryLine>, lines);
    QFETCH(QVariantMap, expected);
    TestEnv env;
    stock(1, 10, 5);
    stock(1, 11, 1);
    stock(2, QVariant(), 4);
    QCOMPARE(InventoryService::checkStock(lines).toMap(), expected);
  }

  void decreaseThenGiveBack() {
    TestEnv env;
    stock(1, 10, 5);
    stock(1, 11, 1);
    const qint64 c = cart();
    const qint64 quick = cartLine(c, QVariant(), QVariant(), 1, "quick");
    const qint64 a = cartLine(c, 1, 10, 2);
    const qint64 b1 = cartLine(c, 1, 11, 3);
    const qint64 b2 = cartLine(c, 1, 11, 1);
    // A line of another cart must keep its flag at 0.
    const qint64 other = cartLine(cart(), 1, 10, 2);  // same variant, another sale
    const QList<InventoryLine> lines{{.id = quick, .type = "quick", .quantity = 1},
                                     {.id = a, .productId = 1, .variantId = 10, .quantity = 2},
                                     {.id = b1, .productId = 1, .variantId = 11, .quantity = 3},
                                     {.id = b2, .productId = 1, .variantId = 11, .quantity = 1}};

    // Variant 10: 5 − 2 = 3; variant 11: 1 − 3 − 1 = −3.
    InventoryService::decreaseStock(lines, c);
    QCOMPARE(stockOf(10), 3);
    QCOMPARE(stockOf(11), -3);  // no floor; both lines of the same variant count
    QCOMPARE(deducted(quick), 0);
    QCOMPARE(deducted(a), 1);
    QCOMPARE(deducted(b1), 1);
    QCOMPARE(deducted(b2), 1);
    QCOMPARE(deducted(other), 0);

    // Adds every quantity back and clears the flags set above.
    InventoryService::giveBack(lines, c);
    QCOMPARE(stockOf(10), 5);
    QCOMPARE(stockOf(11), 1);
    QCOMPARE(deducted(a), 0);
    QCOMPARE(deducted(b2), 0);

    // Giving back does not look at the flag: never-deducted lines are added too.
    InventoryService::giveBack({{.productId = 1, .variantId = 10, .quantity = 2}}, c);
    // 5 + 2 = 7, although this line was never deducted.
    QCOMPARE(stockOf(10), 7);
  }

  void failingStatementChangesNothing() {
    TestEnv env;
    stock(1, 10, 5);
    stock(1, 11, 5);
    const qint64 c = cart();
    const qint64 a = cartLine(c, 1, 10, 2);
    const qint64 b = cartLine(c, 1, 11, 2);
    // The second line's flag cannot be written: the first line's changes must go too.
    Sql::exec("CREATE TRIGGER refuse BEFORE UPDATE ON pos_cart_items WHEN NEW.variant_id = 11 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QList<InventoryLine> lines{{.productId = 1, .variantId = 10, .quantity = 2},
                                     {.productId = 1, .variantId = 11, .quantity = 2}};
    // The trigger refuses variant 11's flag, so the call throws DatabaseError; both quantities and
    // flags stay as they were.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, InventoryService::decreaseStock(lines, c));
    QCOMPARE(stockOf(10), 5);
    QCOMPARE(stockOf(11), 5);
    QCOMPARE(deducted(a), 0);
    QCOMPARE(deducted(b), 0);
    // giveBack also writes the flag, meets the trigger and rolls back.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, InventoryService::giveBack(lines, c));
    QCOMPARE(stockOf(10), 5);
    // Depth 0 shows the failed calls left no transaction open.
    QCOMPARE(DatabaseHelper::instance().transactionDepth, 0);
  }

  void joinsTheCallersTransaction() {
    TestEnv env;
    stock(1, 10, 5);
    // The sale saves its cart, lines and stock change as one unit; abandoning it undoes all.
    {
      // Leaving the block without commit undoes the cart, its line and the stock change, as the
      // checks after it show.
      SqlTransaction sale;
      const qint64 c = cart();
      cartLine(c, 1, 10, 2);
      InventoryService::decreaseStock({{.productId = 1, .variantId = 10, .quantity = 2}}, c);
      QCOMPARE(stockOf(10), 3);  // visible inside the unit
    }
    QCOMPARE(stockOf(10), 5);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_cart_items").toInt(), 0);

    // A failure inside the service fails the caller's unit as a whole.
    Sql::exec("CREATE TRIGGER refuse BEFORE UPDATE ON pos_cart_items BEGIN SELECT RAISE(ABORT, 'refused'); END");
    try {
      SqlTransaction sale;
      const qint64 c = cart();
      cartLine(c, 1, 10, 2);
      // The service's error is caught here, yet the outer commit must still throw.
      try {
        InventoryService::decreaseStock({{.productId = 1, .variantId = 10, .quantity = 2}}, c);
      } catch (const DatabaseError&) {
      }
      sale.commit();
      QFAIL("the sale must not commit after a failed stock step");
    } catch (const DatabaseError&) {
    }
    // Nothing of the failed sale was kept.
    QCOMPARE(stockOf(10), 5);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_carts").toInt(), 0);
    // Dropped so the last sale can write the flag.
    Sql::exec("DROP TRIGGER refuse");

    {
      SqlTransaction sale;
      const qint64 c = cart();
      const qint64 line = cartLine(c, 1, 10, 2);
      InventoryService::decreaseStock({{.productId = 1, .variantId = 10, .quantity = 2}}, c);
      // Committed, so the flag and the lowered stock (5 − 2 = 3) remain.
      sale.commit();
      QCOMPARE(deducted(line), 1);
    }
    QCOMPARE(stockOf(10), 3);
  }
};

// Registers the class with the test runner.
POS_TEST(InventoryServiceTest)
#include "inventory_service_test.moc"
