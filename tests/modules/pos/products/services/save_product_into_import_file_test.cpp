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
    QTest::newRow("worked example") << QVariant("3") << QVariant(250) << QVariant(8) << 3 << 270.0;
    QTest::newRow("real text cut toward zero") << QVariant("2.7") << QVariant(100) << QVariant("8") << 2 << 108.0;
    QTest::newRow("unreadable quantity") << QVariant("abc") << QVariant("100") << QVariant() << 0 << 100.0;
    QTest::newRow("number quantity, bad price") << QVariant(5) << QVariant("x") << QVariant("x") << 5 << 0.0;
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
    QVERIFY(qFuzzyCompare(variant->value("price_in").toDouble() + 1, priceIn + 1));
    QVERIFY(qFuzzyCompare(variant->value("price").toDouble() + 1, priceIn * 2 + 1));
    QCOMPARE(count("SELECT quantity FROM pos_inventory_movements"), stock);
    const auto log = Sql::selectOne("SELECT quantity, quantity_old, quantity_new, type FROM pos_inventory_logs");
    QCOMPARE(*log, (QVariantMap{{"quantity", stock}, {"quantity_old", 0}, {"quantity_new", stock}, {"type", "in"}}));
    QCOMPARE(Sql::scalar("SELECT u.name FROM pos_products p JOIN pos_units u ON u.id = p.unit_id").toString(),
             QStringLiteral("Hộp"));
  }

  // A line matching a stored product by SKU rewrites it from the line, keeps what the
  // line cannot know, and adds one more variant "No 1".
  void storedProductGetsAnotherVariant() {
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

    saveProductIntoImportFile({line("S1", 2, 100, "   ")}, {}, QStringLiteral("out"));
    QCOMPARE(count("SELECT count(*) FROM pos_products"), 1);
    const ProductModel product = *ProductModel::find(*stored.id);
    QCOMPARE(product.name, QStringLiteral("Hàng S1"));
    QCOMPARE(*product.categoryId, 3);
    QCOMPARE(*product.description, QStringLiteral("mô tả"));
    QCOMPARE(*product.createdAt, QStringLiteral("2023-01-02 03:04:05"));
    QCOMPARE(*product.idBackend, 40);
    QCOMPARE(*product.unitId, 0);  // a blank unit name gives no unit
    QCOMPARE(count("SELECT count(*) FROM pos_units"), 0);
    QCOMPARE(count("SELECT count(*) FROM pos_product_variants WHERE product_id = ?", {*stored.id}), 2);
    // The shop's own sale ("out") books no stock and no history: its goods left through
    // the till already.
    QCOMPARE(count("SELECT count(*) FROM pos_inventory_movements"), 0);
    QCOMPARE(count("SELECT count(*) FROM pos_inventory_logs"), 0);
  }

  // A line failing half-way leaves nothing of itself; the lines before it stay.
  void failingLineIsStoredWholeOrNotAtAll_data() {
    QTest::addColumn<QVariantMap>("bad");
    QTest::addColumn<QString>("error");
    QVariantMap refused = line("B1", 13, 100, "Thùng");
    QTest::newRow("stock row refused") << refused << "stock refused";
    QVariantMap noSku = line("B1", 1, 100, "Thùng");
    noSku.insert("sku", 12);
    QTest::newRow("sku is no text") << noSku << "\"sku\" is not a text";
    // Numbers from the file are never stored infinite or wrapped.
    QTest::newRow("price inf") << line("B1", 1, "inf") << "price is not a finite number";
    QTest::newRow("price text 1e999") << line("B1", 1, "1e999") << "price is not a finite number";
    QTest::newRow("price number 1e999")
        << line("B1", 1, std::numeric_limits<double>::infinity()) << "price is not a finite number";
    QTest::newRow("quantity 1e999") << line("B1", "1e999", 100) << "quantity is not a finite number";
    QTest::newRow("price with VAT overflows") << line("B1", 1, 1.7e308) << "price with VAT is not a finite number";
    // Finite after the VAT, infinite once doubled for the sale price.
    QTest::newRow("price 1e308 with VAT 10") << line("B1", 1, "1e308") << "sale price is not a finite number";
    QTest::newRow("quantity inf") << line("B1", "-inf", 100) << "quantity is not a finite number";
    QTest::newRow("quantity past int") << line("B1", "18446744073709551615", 100) << "out of range";
    QVariantMap hugeId = line("B1", 1, 100);
    hugeId.insert("id", QVariant::fromValue<qulonglong>(18446744073709551615ULL));
    QTest::newRow("id past 64 bits") << hugeId << "does not fit a whole number";
  }
  void failingLineIsStoredWholeOrNotAtAll() {
    QFETCH(QVariantMap, bad);
    QFETCH(QString, error);
    TestEnv env;
    Sql::exec("CREATE TRIGGER refuse_stock BEFORE INSERT ON pos_inventory_movements WHEN NEW.quantity = 13 "
              "BEGIN SELECT RAISE(ABORT, 'stock refused'); END");
    QString caught;
    try {
      saveProductIntoImportFile({line("A1", 1, 100, "Hộp"), bad, line("C1", 1, 100)}, 10, QStringLiteral("in"));
    } catch (const std::exception& e) {
      caught = QString::fromUtf8(e.what());
    }
    QVERIFY2(caught.contains(error), qPrintable(caught));
    QCOMPARE(Sql::scalar("SELECT group_concat(sku) FROM pos_products").toString(), QStringLiteral("A1"));
    QCOMPARE(Sql::scalar("SELECT group_concat(name) FROM pos_units").toString(), QStringLiteral("Hộp"));
    for (const char* table : {"pos_product_variants", "pos_inventory_movements", "pos_inventory_logs"})
      QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 1);
  }

  void infiniteVatRefusesTheLine() {
    TestEnv env;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             saveProductIntoImportFile({line("A1", 1, 100)}, "inf", QStringLiteral("in")));
    QCOMPARE(count("SELECT count(*) FROM pos_products"), 0);
  }
};

POS_TEST(SaveProductIntoImportFileTest)
#include "save_product_into_import_file_test.moc"
