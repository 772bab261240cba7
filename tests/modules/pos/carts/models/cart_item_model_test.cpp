/*
 * Tests CartItemModel against the test database: totals from price, discount and quantity;
 * building from rows, including sparse and bad ones; the keys of its storage and API maps; saving,
 * with the stock-deducted flag and copies; matching in saveIntoBackend; loading the lines of many
 * carts; and keyword search and pages. The cart and line helpers insert rows, and every test that
 * touches the database opens a TestEnv first.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/carts/models/cart_item_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class CartItemModelTest : public QObject {
  Q_OBJECT

  static qint64 cart(const QVariant& id = QVariant()) {
    // A null id is left to the database, while cart(40000) forces a high id.
    return Sql::insert("pos_carts", {{"id", id}, {"user_id", 1}, {"quantity", 1}, {"name", "c"}});
  }
  static qint64 line(qint64 cartId, const QString& name, const QString& sku = QString()) {
    // Passing false saves the line as new rather than as a copy and returns its id.
    return CartItemModel::save(cartId, false, CartItemModel({.cartId = cartId, .name = name, .quantity = 1, .sku = sku, .price = 10}));
  }
  static QList<qint64> ids(const QList<CartItemModel>& lines) {
    QList<qint64> result;
    // id is dereferenced, so every line passed here must already be saved.
    for (const CartItemModel& l : lines) result << *l.id;
    return result;
  }

 private Q_SLOTS:
  void lineTotal_data() {
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<double>("total");
    // Quantity is 3 in every row: (100 − 10) × 3 = 270, and a negative discount counts as 0,
    // giving 300.
    QTest::newRow("discount per unit") << QVariant(10.0) << QVariant(100.0) << 270.0;
    QTest::newRow("zero discount") << QVariant(0.0) << QVariant(100.0) << 300.0;
    QTest::newRow("negative discount ignored") << QVariant(-5.0) << QVariant(100.0) << 300.0;
    // A discount above the price is not capped: (100 − 150) × 3 = −150; a missing price counts as
    // 0: (0 − 10) × 3 = −30.
    QTest::newRow("discount above the price") << QVariant(150.0) << QVariant(100.0) << -150.0;
    QTest::newRow("no discount") << QVariant() << QVariant(100.0) << 300.0;
    QTest::newRow("no price") << QVariant(10.0) << QVariant() << -30.0;
  }
  void lineTotal() {
    QFETCH(QVariant, discount);
    QFETCH(QVariant, price);
    QFETCH(double, total);
    auto opt = [](const QVariant& v) { return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()); };
    QCOMPARE(CartItemModel::_calculateTotal(opt(discount), opt(price), 3), total);
    // fromMap and creation work it out the same way, whatever the row says.
    QCOMPARE(CartItemModel::fromMap({{"cart_id", 1}, {"name", "x"}, {"quantity", 3}, {"discount", discount},
                                     {"price", price}, {"total", 999}})
                 .total,
             total);
    // The cost total is priceIn × quantity, 40 × 3 = 120, whatever the selling price.
    CartItemModel made({.name = "x", .quantity = 3, .price = opt(price), .discount = discount.toDouble(), .priceIn = 40});
    QCOMPARE(made.total, total);
    QCOMPARE(made.totalCost, 120.0);
  }

  void fromMapOfSparseAndBadRows() {
    // A row with no quantity gets 1 and zero totals, and a numeric sku becomes text.
    const CartItemModel sparse = CartItemModel::fromMap({{"cart_id", 4}, {"name", "Ốp"}, {"sku", 12345}});
    QCOMPARE(sparse.quantity, 1);
    QCOMPARE(sparse.total, 0.0);
    QCOMPARE(sparse.totalCost, 0.0);
    QCOMPARE(*sparse.sku, QStringLiteral("12345"));
    QVERIFY(!sparse.id && !sparse.productId && !sparse.type);
    // A missing cart_id, a missing name or a quantity that is not a number each throws
    // DatabaseError.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, CartItemModel::fromMap({{"name", "x"}}));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, CartItemModel::fromMap({{"cart_id", 1}}));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, CartItemModel::fromMap({{"cart_id", 1}, {"name", "x"}, {"quantity", "two"}}));
  }

  void mapsAndSavingKeepTheDeductedFlag() {
    TestEnv env;
    CartItemModel l({.cartId = 0, .name = "Ốp lưng Đen", .quantity = 2, .price = 50, .productId = 3, .variantId = 9});
    QStringList keys = l.toMap().keys();
    // Both key lists are sorted, so the order of the storage map does not matter.
    keys.sort();
    QStringList expected{"id", "cart_id", "cart_id_backend", "cart_total_final", "product_id", "variant_id",
                         "variant_id_backend", "product_id_backend", "quick_product_id", "sku", "name", "unit_name",
                         "search_slug", "price_in", "price", "discount", "quantity", "total", "total_cost", "type"};
    expected.sort();
    QCOMPARE(keys, expected);
    // The search slug is lowercased and stripped of diacritics.
    QCOMPARE(l.toMap()["search_slug"].toString(), QStringLiteral("op lung den"));
    QStringList apiKeys;
    const Json api = l.toApiMap();
    for (auto it = api.begin(); it != api.end(); ++it) apiKeys << QString::fromStdString(it.key());
    // The API keys are compared in order, so the JSON must keep this key order.
    QCOMPARE(apiKeys, (QStringList{"id", "product_id", "quick_product_id", "name", "unit_name", "price_in", "price",
                                   "discount", "quantity", "total", "type", "cart_total_final"}));

    const qint64 c = cart();
    l.id = CartItemModel::save(c, false, l);
    // The flag is set straight in the database; saving the line again must leave it at 1.
    Sql::exec("UPDATE pos_cart_items SET is_stock_deducted = 1");
    l.quantity = 3;
    l.updateTotal();
    QCOMPARE(CartItemModel::save(c, false, l), *l.id);
    const QVariantMap row = *Sql::selectOne("SELECT * FROM pos_cart_items WHERE id = ?", {*l.id});
    QCOMPARE(row["is_stock_deducted"].toInt(), 1);
    QCOMPARE(row["quantity"].toInt(), 3);
    QCOMPARE(row["cart_id"].toLongLong(), c);
    // A copy inserts although the line has an id.
    const qint64 copied = CartItemModel::save(c, true, l);
    QVERIFY(copied != *l.id);
    QCOMPARE(CartItemModel::getByCartId(c).size(), 2);
    // deleteById returns the number of rows removed.
    QCOMPARE(CartItemModel::deleteById(copied), 1);
  }

  // The same line written again is found; the same goods at another price or quantity
  // are a line of their own (an invoice may carry them twice).
  void saveIntoBackendMatchesItsOwnLine() {
    TestEnv env;
    const qint64 c = cart();
    CartItemModel imported({.cartId = c, .name = "Pin", .quantity = 1, .price = 10});
    const qint64 first = *CartItemModel::saveIntoBackend(imported).id;
    CartItemModel again({.cartId = c, .name = "Pin", .quantity = 1, .price = 10});
    // Same cart, name, quantity and price finds the first row again.
    QCOMPARE(*CartItemModel::saveIntoBackend(again).id, first);
    CartItemModel dearer({.cartId = c, .name = "Pin", .quantity = 1, .price = 20});
    QVERIFY(*CartItemModel::saveIntoBackend(dearer).id != first);
    CartItemModel more({.cartId = c, .name = "Pin", .quantity = 4, .price = 10});
    QVERIFY(*CartItemModel::saveIntoBackend(more).id != first);
    QCOMPARE(CartItemModel::getByCartId(c).size(), 3);
    // A line with its id updates that row.
    more.quantity = 5;
    QCOMPARE(*CartItemModel::saveIntoBackend(more).id, *more.id);
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_cart_items WHERE id = ?", {*more.id}).toInt(), 5);
    CartItemModel other({.cartId = cart(), .name = "Pin", .quantity = 1, .price = 10});
    // The same goods in another cart make a new row.
    QVERIFY(*CartItemModel::saveIntoBackend(other).id != first);
  }

  void linesOfMoreSalesThanOneStatementBinds() {
    TestEnv env;
    const qint64 a = cart();
    const qint64 far = cart(40000);
    // Line ids out of step with sale ids: the answer must still be in line id order.
    const QList<qint64> expected{line(far, "1"), line(a, "2"), line(far, "3"), line(a, "4")};
    QList<qint64> everySale;
    // 40,001 ids, most with no cart, plus a repeat of a.
    for (qint64 id = 40001; id >= 1; --id) everySale << id;
    everySale << a;  // twice: its lines still come once
    QCOMPARE(ids(CartItemModel::getByCartIds(everySale)), expected);
    QCOMPARE(ids(CartItemModel::getByCartIds({far})), (QList<qint64>{expected[0], expected[2]}));
    // An empty id list gives no lines.
    QVERIFY(CartItemModel::getByCartIds({}).isEmpty());
  }

  void keywordSearchAndPages() {
    TestEnv env;
    const qint64 c = cart();
    const qint64 op = line(c, "Ốp lưng Samsung A15", "SP0001");
    const qint64 cap = line(c, "Cáp sạc Samsung");
    // 103 filler lines push the total past the 100-line cap.
    for (int i = 0; i < 103; ++i) line(c, QStringLiteral("Tai nghe %1").arg(i));

    // Keyword words match in any order.
    QCOMPARE(ids(CartItemModel::searchByKeyword("samsung op")), QList<qint64>{op});
    // Matching ignores case, and newer lines come first, so cap comes before op.
    QCOMPARE(ids(CartItemModel::searchByKeyword("SAMSUNG")), (QList<qint64>{cap, op}));
    QCOMPARE(ids(CartItemModel::searchByKeyword("sp0001")), QList<qint64>{op});
    // A keyword of only spaces matches nothing, unlike the empty keyword.
    QVERIFY(CartItemModel::searchByKeyword("   ").isEmpty());
    // An empty keyword has no condition: the 100 newest lines.
    const QList<qint64> newest = ids(CartItemModel::searchByKeyword(""));
    QCOMPARE(newest.size(), 100);
    QVERIFY(newest.first() > newest.last());

    QCOMPARE(ids(CartItemModel::getPage("Ốp lưng", 1)), QList<qint64>{op});
    QCOMPARE(ids(CartItemModel::getPage("op lung", 1)), QList<qint64>{op});  // by the folded name
    QCOMPARE(CartItemModel::getPage("", 1).size(), 100);
    // A blank keyword on page 2 holds the 5 oldest of the 105 lines: ids 5, 4 and 3, then cap and
    // op.
    QCOMPARE(ids(CartItemModel::getPage(" ", 2)), (QList<qint64>{5, 4, 3, cap, op}));
  }
};

POS_TEST(CartItemModelTest)
#include "cart_item_model_test.moc"
