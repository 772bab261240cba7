/*
 * Tests saveProductIntoImportFile, which takes invoice lines as maps together with one VAT value
 * and a type, "in" or "out". The cases cover how a line's text or numeric quantity, price and VAT
 * become stock and prices, and how a stored product is reused on a purchase and left alone on the
 * shop's own sale. They also cover where gift goods land, that a failing line rolls back whole
 * while earlier lines stay, and that non-finite or oversized numbers are refused. The line helper
 * builds the maps, and count reads single numbers back with SQL.
 */
#include <QTest>
#include <limits>

#include "config/sql.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/services/save_product_into_import_file.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The goods lines of an imported invoice entering catalogue and stock.
class SaveProductIntoImportFileTest : public QObject {
  Q_OBJECT

  static int count(const QString& sql, const QVariantList& args = {}) { return Sql::scalar(sql, args).toInt(); }
  // The name is "Hàng " followed by the SKU; unitName is added only when given, so a line without
  // a unit can be tested.
  static QVariantMap line(const QString& sku, const QVariant& quantity, const QVariant& price,
                          const QVariant& unitName = {}) {
    QVariantMap l{{"sku", sku}, {"name", "Hàng " + sku}, {"quantity", quantity}, {"price", price}};
    if (unitName.isValid()) l.insert("unitName", unitName);
    return l;
  }

 private Q_SLOTS:
  void numbersOfALine_data() {
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("vat");
    QTest::addColumn<int>("stock");
    QTest::addColumn<double>("priceIn");
    // Purchase price = price × (1 + VAT/100) = 250 × 1.08 = 270, and the sale price is twice that,
    // 540; the stock is 3.
    QTest::newRow("worked example") << QVariant("3") << QVariant(250) << QVariant(8) << 3 << 270.0;
    // The text "2.7" is cut to stock 2, and price 100 with the VAT text "8" gives 108.
    QTest::newRow("real text cut toward zero") << QVariant("2.7") << QVariant(100) << QVariant("8") << 2 << 108.0;
    // An unreadable quantity gives stock 0, and with no VAT the price stays 100.
    QTest::newRow("unreadable quantity") << QVariant("abc") << QVariant("100") << QVariant() << 0 << 100.0;
    // An unreadable price reads as 0, so both prices are 0 whatever the VAT.
    QTest::newRow("number quantity, bad price") << QVariant(5) << QVariant("x") << QVariant("x") << 5 << 0.0;
    // 4.9 is cut to 4, and 10.5 × 1.10 = 11.55.
    QTest::newRow("real number quantity") << QVariant(4.9) << QVariant(10.5) << QVariant(10) << 4 << 11.55;
  }
  void numbersOfALine() {
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, price);
    QFETCH(QVariant, vat);
    QFETCH(int, stock);
    QFETCH(double, priceIn);
    TestEnv env;
    saveProductIntoImportFile({line("A1", quantity, price, "Hộp")}, vat, QStringLiteral("in"));
    const auto variant = Sql::selectOne("SELECT name, price_in, price FROM pos_product_variants");
    QVERIFY(variant);
    QCOMPARE(variant->value("name").toString(), QStringLiteral("No 1"));
    // Adding 1 to both sides keeps qFuzzyCompare usable when the expected value is 0, where its
    // relative compare fails.
    QVERIFY(qFuzzyCompare(variant->value("price_in").toDouble() + 1, priceIn + 1));
    QVERIFY(qFuzzyCompare(variant->value("price").toDouble() + 1, priceIn * 2 + 1));
    // Reads the first movement's quantity, which is the line's stock.
    QCOMPARE(count("SELECT quantity FROM pos_inventory_movements"), stock);
    const auto log = Sql::selectOne("SELECT quantity, quantity_old, quantity_new, type FROM pos_inventory_logs");
    // The variant is new, so the log runs from 0 to the stock.
    QCOMPARE(*log, (QVariantMap{{"quantity", stock}, {"quantity_old", 0}, {"quantity_new", stock}, {"type", "in"}}));
    QCOMPARE(Sql::scalar("SELECT u.name FROM pos_products p JOIN pos_units u ON u.id = p.unit_id").toString(),
             QStringLiteral("Hộp"));
  }

  // A purchase of goods the catalogue has rewrites the product from the line, keeps what
  // the line cannot know (and the code the product is stored under) and adds one more
  // variant "No 1" with its stock. The shop's own sale ("out") leaves product, variants
  // and units as they are and books no stock and no history: its goods left through the
  // till already.
  void storedProductOnAPurchaseAndOnTheShopsOwnSale_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("variants");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("stockRows");  // and history rows
    // Purchase: the name comes from the line, each of the two lines adds a variant (1 + 2 = 3),
    // only the "Hộp" line creates a unit, and each line books a movement and a log.
    QTest::newRow("purchase") << "in" << "Hàng s-1" << 3 << 1 << 2;
    // Sale: the name stays "Cũ", only the old variant remains, and nothing else is written.
    QTest::newRow("the shop's own sale") << "out" << "Cũ" << 1 << 0 << 0;
  }
  void storedProductOnAPurchaseAndOnTheShopsOwnSale() {
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(int, variants);
    QFETCH(int, units);
    QFETCH(int, stockRows);
    TestEnv env;
    ProductModel stored(QStringLiteral("Cũ"), QStringLiteral("S1"));
    stored.idBackend = 40;
    stored.categoryId = 3;
    stored.description = QStringLiteral("mô tả");
    stored.createdAt = QStringLiteral("2023-01-02 03:04:05");
    ProductModel::save(stored);
    ProductVariantModel old;
    old.name = QStringLiteral("Mặc định");
    old.productId = *stored.id;
    ProductVariantModel::save(old);

    // The supplier writes the code its own way; the line's unit is blank.
    saveProductIntoImportFile({line("s-1", 2, 100, "   "), line("s-1", 1, 100, "Hộp")}, {}, type);
    QCOMPARE(count("SELECT count(*) FROM pos_products"), 1);
    const ProductModel product = *ProductModel::find(*stored.id);
    QCOMPARE(product.name, name);
    // The SKU stays the stored S1, not the line's s-1.
    QCOMPARE(product.sku, QStringLiteral("S1"));
    QCOMPARE(*product.categoryId, 3);
    QCOMPARE(*product.description, QStringLiteral("mô tả"));
    QCOMPARE(*product.createdAt, QStringLiteral("2023-01-02 03:04:05"));
    QCOMPARE(*product.idBackend, 40);
    QCOMPARE(count("SELECT count(*) FROM pos_product_variants WHERE product_id = ?", {*stored.id}), variants);
    QCOMPARE(count("SELECT count(*) FROM pos_units"), units);  // a blank unit name gives no unit
    QCOMPARE(count("SELECT count(*) FROM pos_inventory_movements"), stockRows);
    QCOMPARE(count("SELECT count(*) FROM pos_inventory_logs"), stockRows);
    // The existing variant is never renamed.
    QCOMPARE(ProductVariantModel::find(*old.id)->name, QStringLiteral("Mặc định"));
  }

  // Goods given free land on the variant the shop keeps, else on one that cost nothing.
  void giftGoesOntoTheVariantTheShopKeeps() {
    TestEnv env;
    ProductModel stored(QStringLiteral("Túi"), QStringLiteral("T1"));
    ProductModel::save(stored);
    ProductVariantModel kept;
    kept.name = QStringLiteral("Đen");
    kept.priceIn = 9000;
    kept.price = 20000;
    kept.productId = *stored.id;
    ProductVariantModel::save(kept);

    // T1 is stored; as a gift its 4 units go onto the kept variant "Đen" at its purchase price
    // 9000, not the line's 15000.
    QVariantMap known = line("T1", 4, 15000);
    known.insert("gift", true);
    // T2 is new, so the gift creates "No 1" at purchase price 0, with VAT 10 having no effect.
    QVariantMap unknown = line("T2", 3, 0);
    unknown.insert("gift", true);
    saveProductIntoImportFile({known, unknown}, 10, QStringLiteral("in"));
    QCOMPARE(Sql::scalar("SELECT group_concat(s) FROM (SELECT v.name || ':' || v.price_in || ':' || m.quantity AS s "
                         "FROM pos_product_variants v JOIN pos_inventory_movements m ON m.variant_id = v.id "
                         "ORDER BY v.id)")
                 .toString(),
             QStringLiteral("Đen:9000.0:4,No 1:0.0:3"));
    // Two variants in all: the gift on T1 added none.
    QCOMPARE(count("SELECT count(*) FROM pos_product_variants"), 2);
  }

  // A line failing half-way leaves nothing of itself; the lines before it stay.
  void failingLineIsStoredWholeOrNotAtAll_data() {
    QTest::addColumn<QVariantMap>("bad");
    QTest::addColumn<QString>("error");
    // Quantity 13 makes the test's trigger abort the stock insert; the line's product, its unit
    // "Thùng" and its variant must roll back with it.
    QVariantMap refused = line("B1", 13, 100, "Thùng");
    QTest::newRow("stock row refused") << refused << "stock refused";
    QVariantMap noSku = line("B1", 1, 100, "Thùng");
    // A number where the SKU text is expected.
    noSku.insert("sku", 12);
    QTest::newRow("sku is no text") << noSku << "\"sku\" is not a text";
    // Numbers from the file are never stored infinite or wrapped.
    QTest::newRow("price inf") << line("B1", 1, "inf") << "price is not a finite number";
    QTest::newRow("price text 1e999") << line("B1", 1, "1e999") << "price is not a finite number";
    QTest::newRow("price number 1e999")
        << line("B1", 1, std::numeric_limits<double>::infinity()) << "price is not a finite number";
    QTest::newRow("quantity 1e999") << line("B1", "1e999", 100) << "quantity is not a finite number";
    // 1.7e308 is finite, but × 1.10 passes the largest double.
    QTest::newRow("price with VAT overflows") << line("B1", 1, 1.7e308) << "price with VAT is not a finite number";
    // Finite after the VAT, infinite once doubled for the sale price.
    QTest::newRow("price 1e308 with VAT 10") << line("B1", 1, "1e308") << "sale price is not a finite number";
    QTest::newRow("quantity inf") << line("B1", "-inf", 100) << "quantity is not a finite number";
    // 2^64 − 1 as text is too large for a quantity.
    QTest::newRow("quantity past int") << line("B1", "18446744073709551615", 100) << "out of range";
    QVariantMap hugeId = line("B1", 1, 100);
    // The same value as an unsigned id does not fit a signed 64-bit whole number.
    hugeId.insert("id", QVariant::fromValue<qulonglong>(18446744073709551615ULL));
    QTest::newRow("id past 64 bits") << hugeId << "does not fit a whole number";
  }
  void failingLineIsStoredWholeOrNotAtAll() {
    QFETCH(QVariantMap, bad);
    QFETCH(QString, error);
    TestEnv env;
    // The trigger aborts only movements of quantity 13, so the good lines book their stock as
    // usual.
    Sql::exec("CREATE TRIGGER refuse_stock BEFORE INSERT ON pos_inventory_movements WHEN NEW.quantity = 13 "
              "BEGIN SELECT RAISE(ABORT, 'stock refused'); END");
    QString caught;
    try {
      // The bad line sits between two good ones: A1 stays, and C1 is never stored because the
      // error ends the call.
      saveProductIntoImportFile({line("A1", 1, 100, "Hộp"), bad, line("C1", 1, 100)}, 10, QStringLiteral("in"));
    } catch (const std::exception& e) {
      caught = QString::fromUtf8(e.what());
    }
    // On failure the caught message is printed.
    QVERIFY2(caught.contains(error), qPrintable(caught));
    QCOMPARE(Sql::scalar("SELECT group_concat(sku) FROM pos_products").toString(), QStringLiteral("A1"));
    QCOMPARE(Sql::scalar("SELECT group_concat(name) FROM pos_units").toString(), QStringLiteral("Hộp"));
    // Only A1's rows remain: one variant, one movement and one log.
    for (const char* table : {"pos_product_variants", "pos_inventory_movements", "pos_inventory_logs"})
      QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 1);
  }

  void infiniteVatRefusesTheLine() {
    TestEnv env;
    // An infinite VAT throws std::invalid_argument before any product is stored.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             saveProductIntoImportFile({line("A1", 1, 100)}, "inf", QStringLiteral("in")));
    QCOMPARE(count("SELECT count(*) FROM pos_products"), 0);
  }
};

POS_TEST(SaveProductIntoImportFileTest)
#include "save_product_into_import_file_test.moc"
