/*
 * Widget tests of the variant order-price screen, opened through the product routes above a blank
 * host page. The first save writes one order row per variant and copies the product's server id
 * into each row. Reopening the screen loads those rows with their ids, so a second save updates
 * them rather than adding more. Without a productId the screen closes itself and returns no value.
 */
#include <QPushButton>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/products_routes.h"
#include "modules/pos/products/views/add_variant_order_screen.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

namespace {
struct OrderRig {
  Navigator nav;
  QVariant result;
  bool closed = false;
  // Pushes the order screen above /host and records the value it pops with.
  explicit OrderRig(const QVariantMap& arguments) : nav(routes()) {
    nav.resize(1000, 700);
    nav.show();
    nav.pushNamed("/host");
    nav.pushNamed("/pos-product-add-variant-order", arguments).then(&nav, [this](const QVariant& r) {
      result = r;
      closed = true;
    });
  }
  static RouteTable routes() {
    RouteTable table = ProductsRoutes::routes();
    table.insert("/host", [](RouteContext&) -> QWidget* { return new QWidget; });
    return table;
  }
  // The screen is read from the top page of the navigator.
  AddVariantOrderScreen* screen() { return qobject_cast<AddVariantOrderScreen*>(nav.topPage()->screen()); }
};
}  // namespace

class AddVariantOrderScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void saveWritesOneRowPerVariantAndThenUpdatesThem() {
    TestEnv env;
    ProductModel p("Cáp sạc", "CAP");
    const qint64 id = *ProductModel::save(p).id;
    // The product gets server id 500, which later shows up in each order row's id_backend.
    ProductModel::updateBackEndId(id, 500, "2026-01-01 10:00:00");
    for (double price : {30000.0, 32000.0}) {
      ProductVariantModel v;
      v.priceIn = price;
      v.productId = id;
      ProductVariantModel::save(v);
    }
    // The model argument is passed as the route expects it, spelling included.
    const QVariantMap arguments{{"productId", id}, {"model", "VarinatOrder"}};
    {
      OrderRig rig(arguments);
      QTRY_COMPARE(rig.screen()->rows().size(), size_t(2));
      // The purchase price and the name are read-only on this screen; only the order price is
      // typed.
      QVERIFY(!rig.screen()->rows()[0]->priceInController->isEnabled());
      QVERIFY(!rig.screen()->rows()[0]->nameController->isEnabled());
      // 32000 is shown as "32.000".
      QCOMPARE(rig.screen()->rows()[1]->priceInController->text(), QStringLiteral("32.000"));
      QTest::keyClicks(rig.screen()->rows()[0]->priceOutController, "45000");
      rig.screen()->findChild<QPushButton*>("saveButton")->click();
      QTRY_VERIFY(rig.closed);
      // A successful save pops the value true.
      QCOMPARE(rig.result, QVariant(true));
    }
    const auto rows = Sql::select("SELECT id, id_backend, price FROM pos_product_variant_orders ORDER BY variant_id");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value("price").toDouble(), 45000.0);
    QCOMPARE(rows[1].value("price").toDouble(), 0.0);  // left empty
    QCOMPARE(rows[1].value("id_backend").toLongLong(), 500);

    // Reopening loads the stored order price and order-row id into each row, so the save below
    // updates the same two rows.
    OrderRig again(arguments);
    QTRY_COMPARE(again.screen()->rows().size(), size_t(2));
    QCOMPARE(again.screen()->rows()[0]->priceOutController->text(), QStringLiteral("45.000"));
    QCOMPARE(again.screen()->rows()[0]->variantOrderId, std::optional<qint64>(rows[0].value("id").toLongLong()));
    // "1.000" is read back as 1000.
    again.screen()->rows()[1]->priceOutController->setText("1.000");
    again.screen()->saveData();
    QTRY_VERIFY(again.closed);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variant_orders").toInt(), 2);
    QCOMPARE(Sql::scalar("SELECT price FROM pos_product_variant_orders WHERE id = ?", {rows[1].value("id")}).toDouble(), 1000.0);
  }

  void missingProductIdClosesTheScreen() {
    TestEnv env;
    OrderRig rig({{"model", "VarinatOrder"}});
    QTRY_VERIFY(rig.closed);
    QVERIFY(!rig.result.isValid());
    // The screen popped itself, so only the host page is left.
    QCOMPARE(rig.nav.depth(), 1);
  }
};

POS_TEST(AddVariantOrderScreenTest)
#include "add_variant_order_screen_test.moc"
