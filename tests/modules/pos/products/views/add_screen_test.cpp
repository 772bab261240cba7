/*
 * Widget tests of the add and edit product screen. Each test opens the form through the product
 * routes above a blank host page, so a save can pop it and hand its result to FormRig. The tests
 * check the title and rows for new and stored products, and that a save round-trips formatted
 * prices and keeps columns the form does not edit. They also cover SKU folding, the blank-name
 * refusal, deletion of removed stored rows and the device readers that fill empty fields.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "config/async.h"
#include "config/sql.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/products_routes.h"
#include "modules/pos/products/views/add_screen.h"
#include "modules/pos/widgets/device_readers.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

using products::AddScreen;

namespace {
// The form pushed above a first page, so that a save can close it.
struct FormRig {
  Navigator nav;
  QVariant result;
  bool closed = false;
  // The host page sits at index 0 and the form at index 1. The then callback records the value the
  // form pops with and notes that it closed.
  explicit FormRig(const QVariantMap& arguments = {}) : nav(routes()) {
    nav.resize(1100, 800);
    nav.show();
    nav.pushNamed("/host");
    nav.pushNamed("/pos-product-add", arguments).then(&nav, [this](const QVariant& r) {
      result = r;
      closed = true;
    });
  }
  // The product routes plus a blank /host page to return to.
  static RouteTable routes() {
    RouteTable table = ProductsRoutes::routes();
    table.insert("/host", [](RouteContext&) -> QWidget* { return new QWidget; });
    return table;
  }
  AddScreen* form() { return qobject_cast<AddScreen*>(nav.pageAt(1)->screen()); }
  QLineEdit* field(const char* name) { return form()->findChild<QLineEdit*>(name); }
  QString title() { return form()->findChild<AppBar*>()->title(); }
};

// Saves a product with a long name, a creation date and an optional unit, sets alert_quantity to 3
// through SQL, and adds one variant per price. The sale price is twice the purchase price, and the
// variants are named "Màu 1", "Màu 2" and so on.
qint64 productWithVariants(const QList<double>& pricesIn, std::optional<qint64> unitId = std::nullopt) {
  ProductModel p("Tai nghe Bluetooth", "TNBT");
  p.nameLong = "Tai nghe Bluetooth chống ồn chủ động";
  p.createdAt = "2025-05-01 08:00:00";
  p.unitId = unitId;
  const qint64 id = *ProductModel::save(p).id;
  Sql::exec("UPDATE pos_products SET alert_quantity = 3 WHERE id = ?", {id});  // the record never writes it
  for (int i = 0; i < pricesIn.size(); ++i) {
    ProductVariantModel v;
    v.name = QStringLiteral("Màu %1").arg(i + 1);
    v.priceIn = pricesIn[i];
    v.price = pricesIn[i] * 2;
    v.productId = id;
    ProductVariantModel::save(v);
  }
  return id;
}
}  // namespace

class AddScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Resets the reader factory after each test so the fake readers set in
  // deviceMapFillsOnlyEmptyFields do not carry over.
  void cleanup() { DeviceReaders::setFactory({}); }

  void newAndEditOpenings() {
    TestEnv env;
    {
      FormRig fresh({{"model", "Product"}});  // no productId: a new product
      QCOMPARE(fresh.title(), QStringLiteral("Tạo sản phẩm"));
      QCOMPARE(fresh.form()->rows().size(), size_t(1));
      // A field with a parent is placed in the row's widgets; one without a parent is not shown.
      QVERIFY(fresh.form()->rows()[0]->stockController->parent());  // new rows take an opening stock
      QVERIFY(!fresh.form()->rows()[0]->nameController->parent());  // one row: no variant name
    }
    {
      // A stored product with no variants opens one row filled from the product itself: its name
      // and its alert quantity 3.
      FormRig bare({{"productId", productWithVariants({})}});
      QCOMPARE(bare.title(), QStringLiteral("Sửa sản phẩm"));
      QCOMPARE(bare.form()->rows().size(), size_t(1));
      QCOMPARE(bare.form()->rows()[0]->nameController->text(), QStringLiteral("Tai nghe Bluetooth"));
      QCOMPARE(bare.form()->rows()[0]->alertQuantityController->text(), QStringLiteral("3"));
      QVERIFY(bare.form()->rows()[0]->stockController->parent());
    }
    // With two stored variants every row shows a name field, and a row added afterwards takes an
    // opening stock.
    FormRig edit({{"productId", productWithVariants({100, 200})}, {"model", "Stock"}});
    QCOMPARE(edit.form()->rows().size(), size_t(2));
    for (const auto& row : edit.form()->rows()) {
      QVERIFY(row->nameController->parent());
      QVERIFY(!row->stockController->parent());  // stored rows never show the stock field
    }
    edit.form()->addRow();
    QVERIFY(edit.form()->rows()[2]->stockController->parent());
  }

  void unchangedSaveKeepsPricesAndTheUneditedColumns() {
    TestEnv env;
    // With two decimals, 150000.5 is shown as "150.000,50": a dot between thousands and a comma
    // before the decimals.
    env.setSetting("format_number_decimal", "2");
    UnitModel unit("Cái", "Cái");
    UnitModel::save(unit);
    // The unit gets server id 44, which the save copies into the product's unit_id_backend.
    UnitModel::updateBackEndId(*unit.id, 44, "2026-01-01 10:00:00");
    const qint64 id = productWithVariants({150000.5, 99.25}, unit.id);
    FormRig rig({{"productId", id}});
    QTRY_VERIFY(rig.form()->findChild<QComboBox*>("unitComboBox"));
    QCOMPARE(rig.form()->rows()[0]->priceInController->text(), QStringLiteral("150.000,50"));
    rig.form()->pressSave();
    QTRY_VERIFY(rig.closed);
    QVERIFY(notifyBackOf(rig.result) && notifyBackOf(rig.result)->status);
    const auto prices = Sql::select("SELECT price_in, price FROM pos_product_variants WHERE product_id = ? ORDER BY id", {id});
    QCOMPARE(prices[0].value("price_in").toDouble(), 150000.5);
    // 300001 is 2 × 150000.5, so the prices survive being shown as formatted text and read back.
    QCOMPARE(prices[0].value("price").toDouble(), 300001.0);
    QCOMPARE(prices[1].value("price_in").toDouble(), 99.25);
    const auto stored = Sql::selectOne("SELECT * FROM pos_products WHERE id = ?", {id});
    // Columns the form does not edit, such as created_at and name_long, keep their stored values.
    QCOMPARE(stored->value("created_at").toString(), QStringLiteral("2025-05-01 08:00:00"));
    QCOMPARE(stored->value("name_long").toString(), QStringLiteral("Tai nghe Bluetooth chống ồn chủ động"));
    QCOMPARE(stored->value("unit_id_backend").toLongLong(), 44);
  }

  void skuIsFoldedAndABlankNameWritesNothing() {
    TestEnv env;
    {
      FormRig blank;
      // Only the SKU is typed and the name stays blank, so the save is refused with a message and
      // no row.
      QTest::keyClicks(blank.field("skuLineEdit"), "ab-12 c");
      blank.form()->pressSave();
      QCOMPARE(SnackBar::visibleIn(blank.nav.window()).value(0)->text(), QStringLiteral("Cần nhập tên và mã SKU"));
      QVERIFY(!blank.closed);
      QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_products").toInt(), 0);
    }
    FormRig rig;
    QTest::keyClicks(rig.field("skuLineEdit"), "ab-12 c");
    rig.field("nameLineEdit")->setText(QStringLiteral("Ốp lưng"));
    QTest::keyClicks(rig.form()->rows()[0]->priceOutController, "35000");
    rig.form()->pressSave();
    QTRY_VERIFY(rig.closed);
    // "ab-12 c" is stored as "AB12C": upper case, with the dash and the blank dropped.
    QCOMPARE(Sql::scalar("SELECT sku FROM pos_products").toString(), QStringLiteral("AB12C"));
    QCOMPARE(Sql::scalar("SELECT price FROM pos_product_variants").toDouble(), 35000.0);
  }

  void aRemovedStoredRowIsDeleted() {
    TestEnv env;
    const qint64 id = productWithVariants({100, 200, 300});
    FormRig rig({{"productId", id}});
    const qint64 removed = *rig.form()->rows()[0]->id;
    rig.form()->removeRow(0);
    rig.form()->removeRow(1);  // the last row stays
    // Only the first removal is recorded, so of the three stored variants two remain after the
    // save.
    QCOMPARE(rig.form()->removedVariantIds(), QList<qint64>{removed});
    rig.form()->pressSave();
    QTRY_VERIFY(rig.closed);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants WHERE id = ?", {removed}).toInt(), 0);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants").toInt(), 2);
  }

  void deviceMapFillsOnlyEmptyFields() {
    TestEnv env;
    QStringList order;
    // Each reader records its kind in order and answers at once with a fixed map; the Android map
    // carries the serial R5CT.
    DeviceReaders::setFactory([&order](DeviceReaders::Kind kind) -> DeviceReaders::Reader {
      return [kind, &order] {
        order << (kind == DeviceReaders::Kind::Android ? "android" : "iphone");
        Json map = Json::object();
        if (kind == DeviceReaders::Kind::Android)
          map = Json{{"Brand", "samsung"}, {"ProductType", "SM-S918B"}, {"SerialNumber", "R5CT"}, {"RegionInfo", "VN"},
                     {"InternationalMobileEquipmentIdentity", "123"}, {"RamRounded", "8GB"}, {"RomRounded", "256GB"}};
        else
          map = Json{{"ProductType", "iPhone14,5"}, {"SerialNumber", "F2LX"}};
        return readyFuture(map);
      };
    });
    FormRig rig;
    // The name is already filled, so the device data must not overwrite it.
    rig.field("nameLineEdit")->setText(QStringLiteral("Máy khách gửi"));
    QFuture<void> fill = rig.form()->loadDevices();
    QTRY_VERIFY(fill.isFinished());
    // The Android reader runs before the iPhone one.
    QCOMPARE(order, (QStringList{"android", "iphone"}));
    QCOMPARE(rig.field("nameLineEdit")->text(), QStringLiteral("Máy khách gửi"));
    QCOMPARE(rig.field("skuLineEdit")->text(), QStringLiteral("R5CT"));  // the first reader wins
    // The description is built from the Android map's region, IMEI, RAM and ROM values.
    QCOMPARE(rig.form()->findChild<QPlainTextEdit*>("descriptionTextEdit")->toPlainText(),
             QStringLiteral("Regon: VN imei: 123 8GB 256GB"));
  }
};

POS_TEST(AddScreenTest)
#include "add_screen_test.moc"
