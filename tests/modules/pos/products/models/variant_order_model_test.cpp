/*
 * Tests how VariantOrderModel saves one price per product and variant pair, how
 * ProductVariantModel::saveIntoBackend matches an existing variant by server id or purchase price,
 * and how it refuses bad input. It also checks the stored and API map forms with their NULL
 * defaults, and that deleteById is limited to one product. One case matches a row that another
 * connection commits while the import waits for the write lock. Database slots start from a
 * TestEnv, where ids begin at 1.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/products/models/variant_order_model.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Variants and their order prices.
class VariantOrderModelTest : public QObject {
  Q_OBJECT

  static VariantOrderModel order(qint64 productId, qint64 variantId, double price) {
    // Builds an unsaved order price with no id, so save must decide on its own between insert and
    // update.
    VariantOrderModel o;
    o.productId = productId;
    o.variantId = variantId;
    o.price = price;
    return o;
  }

 private Q_SLOTS:
  void orderPriceOfAPairIsUpdatedInPlace() {
    TestEnv env;
    VariantOrderModel first = order(1, 2, 100);
    VariantOrderModel::save(first);
    // The first save of a pair inserts the row and writes id 1 back into the object.
    QCOMPARE(*first.id, 1);

    // As the order-price screen saves it: with the id of the row it loaded.
    VariantOrderModel loaded = *VariantOrderModel::findByProductAndVariant(1, 2);
    loaded.price = 150;
    VariantOrderModel::save(loaded);
    // As a caller without the row's id saves it: the row's id must stay.
    VariantOrderModel fresh = order(1, 2, 175);
    // This object has no id, so save has to find the row by its pair.
    VariantOrderModel::save(fresh);

    // Both later saves reached the one row: it keeps id 1 and holds the last price, 175.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variant_orders").toInt(), 1);
    const VariantOrderModel stored = *VariantOrderModel::findByProductAndVariant(1, 2);
    QCOMPARE(*stored.id, 1);
    QCOMPARE(stored.price, 175.0);

    VariantOrderModel other = order(1, 3, 90);
    VariantOrderModel::save(other);
    // Another variant of the same product is a new pair and gets id 2.
    QCOMPARE(*other.id, 2);
    // Both product and variant must match.
    QVERIFY(!VariantOrderModel::findByProductAndVariant(2, 2));
  }

  void variantImportMatchesByPurchasePrice() {
    TestEnv env;
    ProductVariantModel a;
    a.productId = 1;
    a.priceIn = 100000;
    a.price = 120000;
    ProductVariantModel::saveIntoBackend(a);
    ProductVariantModel b = a;
    b.id.reset();
    // 100000.005 still counts as a's purchase price of 100000.
    b.priceIn = 100000.005;
    b.price = 130000;
    ProductVariantModel::saveIntoBackend(b);
    // b takes a's id, and no second row is added.
    QCOMPARE(*b.id, *a.id);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants").toInt(), 1);
    // The shop's variant stays as it is: an invoice line knows nothing of its sale price.
    QCOMPARE(ProductVariantModel::find(*a.id)->price, 120000.0);
    // The caller's object is given back the stored sale price, 120000 instead of its 130000.
    QCOMPARE(b.price, 120000.0);
    QCOMPARE(ProductVariantModel::find(*a.id)->productId, 1);

    ProductVariantModel other = a;  // another product: a new row
    other.id.reset();
    other.productId = 2;
    // The same purchase price under product 2 does not match product 1's variant.
    ProductVariantModel::saveIntoBackend(other);
    QCOMPARE(ProductVariantModel::findByProductId(2).size(), 1);
  }

  // Another connection stores the matching variant while the import waits for the write
  // lock: the import updates that row instead of adding a second one.
  void variantImportMatchesAVariantStoredMeanwhile_data() {
    QTest::addColumn<QVariant>("idBackend");
    // 70 is the server id the other connection stores.
    QTest::newRow("by server id") << QVariant(70);
    QTest::newRow("by purchase price") << QVariant();
  }
  void variantImportMatchesAVariantStoredMeanwhile() {
    QFETCH(QVariant, idBackend);
    TestEnv env;
    Sql::scalar("SELECT 1");  // the file exists before the other connection opens it
    ProductVariantModel incoming;
    incoming.idBackend = RecordValue::optInt(idBackend);
    incoming.productId = 1;
    incoming.priceIn = 5000;
    incoming.price = 9000;
    {
      // The worker's row has server id 70, product 1 and purchase price 5000, so it matches the
      // import either way; only its sale price, 6000, differs.
      HeldWrite worker([] {
        Sql::insert("pos_product_variants",
                    {{"id_backend", 70}, {"product_id", 1}, {"price_in", 5000}, {"price", 6000}});
      });
      ProductVariantModel::saveIntoBackend(incoming);
      QVERIFY(worker.result().status);
    }
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants").toInt(), 1);
    // One row with id 1: the import updated the worker's row instead of adding its own.
    QCOMPARE(*incoming.id, 1);
    // A server's variant is written as sent; one matched by purchase price is the shop's.
    QCOMPARE(ProductVariantModel::find(1)->price, idBackend.isNull() ? 6000.0 : 9000.0);
  }

  void variantImportRefusesBadData_data() {
    QTest::addColumn<double>("priceIn");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("message");
    // The message prints priceIn with one decimal, so 0 shows as 0.0.
    QTest::newRow("no purchase price") << 0.0 << 3 << "Dữ liệu không hợp lệ: priceIn=0.0, productId=3";
    QTest::newRow("no product") << 12.5 << 0 << "Dữ liệu không hợp lệ: priceIn=12.5, productId=0";
  }
  void variantImportRefusesBadData() {
    QFETCH(double, priceIn);
    QFETCH(int, productId);
    QFETCH(QString, message);
    TestEnv env;
    ProductVariantModel v;
    v.priceIn = priceIn;
    v.productId = productId;
    try {
      // The refusal comes as std::invalid_argument, and no row is written.
      ProductVariantModel::saveIntoBackend(v);
      QFAIL("must throw");
    } catch (const std::invalid_argument& e) {
      QCOMPARE(QString::fromUtf8(e.what()), message);
    }
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants").toInt(), 0);
  }

  // The stored and the server forms carry exactly their listed columns; NULL columns
  // read as the documented defaults.
  void mapsAndNullReadings() {
    TestEnv env;
    ProductVariantModel v;
    v.productId = 3;
    v.priceIn = 10;
    QStringList keys = v.toMap().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"alert_quantity", "id", "id_backend", "name", "price", "price_in", "product_id",
                                "product_id_backend"}));
    // The API form has no id_backend key; prices go out as doubles (10.0) and unset values as
    // null.
    QCOMPARE(QString::fromStdString(v.toApiMap().dump()),
             QStringLiteral(R"({"id":null,"name":null,"price_in":10.0,"price":0.0,"alert_quantity":null,)"
                            R"("product_id":3,"product_id_backend":null})"));
    // Only the prices are given; every other column stays NULL.
    Sql::exec("INSERT INTO pos_product_variants (price_in, price) VALUES (5, 6)");
    const ProductVariantModel read = *ProductVariantModel::find(1);
    // A NULL name reads as empty text and product ids as 0, while the server id, alert quantity
    // and stock stay unset.
    QCOMPARE(*read.name, QString(""));
    QCOMPARE(read.priceIn, 5.0);
    QCOMPARE(read.productId, 0);
    QCOMPARE(*read.productIdBackend, 0);
    QVERIFY(!read.idBackend);
    QVERIFY(!read.alertQuantity);
    QVERIFY(!read.stockQuantity);

    VariantOrderModel o = order(1, 2, 50);
    keys = o.toMap().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"id", "id_backend", "price", "product_id", "product_id_backend", "variant_id",
                                "variant_id_backend"}));
    // The order's API form sends its local product and variant ids next to their null server ids.
    QCOMPARE(QString::fromStdString(o.toApiMap().dump()),
             QStringLiteral(R"({"id":null,"price":50.0,"product_id":1,"product_id_backend":null,"variant_id":2,)"
                            R"("variant_id_backend":null})"));
    Sql::exec("INSERT INTO pos_product_variant_orders (price, product_id, variant_id) VALUES (7, 4, 5)");
    const VariantOrderModel stored = *VariantOrderModel::findByProductAndVariant(4, 5);
    QCOMPARE(stored.price, 7.0);
    // NULL backend ids of an order read as 0, while its own id_backend stays unset.
    QCOMPARE(*stored.productIdBackend, 0);
    QCOMPARE(*stored.variantIdBackend, 0);
    QVERIFY(!stored.idBackend);
  }

  void deleteTouchesOnlyTheGivenProduct() {
    TestEnv env;
    ProductVariantModel v;
    v.productId = 1;
    ProductVariantModel::save(v);
    // deleteById also takes the product: with product 2 it removes nothing and returns 0.
    QCOMPARE(ProductVariantModel::deleteById(*v.id, 2), 0);
    QCOMPARE(ProductVariantModel::deleteById(*v.id, 1), 1);
  }
};

POS_TEST(VariantOrderModelTest)
#include "variant_order_model_test.moc"
