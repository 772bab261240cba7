#include <QTest>

#include "config/app_setting_helper.h"
#include "config/database_helper.h"
#include "config/sql.h"
#include "modules/pos/pos/services/sell_search.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Products named "Ốp ..." : "Ốp A" (unit "Cái", variants with stock 1 and 2), "Ốp B"
// (unit 99 that does not exist, one variant with stock 7 and a second stock row 50 for
// the same variant), "Ốp C" (no unit, no variants), "Ốp D" (unit "Cái", a variant
// without any stock row).
class SellSearchTest : public QObject {
  Q_OBJECT

  static qint64 product(const QString& name, const QVariant& unitId) {
    return Sql::insert("pos_products", {{"name", name}, {"sku", AppSettingHelper::createSku(name)}, {"search_slug", AppSettingHelper::createSearchSlug(name)}, {"unit_id", unitId}});
  }
  static qint64 variant(qint64 productId, const QString& name) {
    return Sql::insert("pos_product_variants", {{"product_id", productId}, {"name", name}, {"price_in", 60}, {"price", 100}});
  }
  static void stock(qint64 productId, qint64 variantId, int quantity) {
    Sql::insert("pos_inventory_movements", {{"product_id", productId}, {"variant_id", variantId}, {"quantity", quantity}});
  }
  // The whole search as the till reads it: every match in order, every row filled.
  static QList<ProductModel> search(const QString& keyword) {
    QSqlDatabase db = DatabaseHelper::instance().database();
    return SellSearch::enrich(db, SellSearch::orderedMatches(db, productKeywordClause(keyword, "p.")));
  }
  static void catalogue() {
    const qint64 unit = Sql::insert("pos_units", {{"name", "Cái"}, {"name_short", "c"}});
    const qint64 a = product("Ốp A", unit);
    stock(a, variant(a, "Đen"), 1);
    stock(a, variant(a, "Trắng"), 2);
    const qint64 b = product("Ốp B", 99);
    const qint64 bv = variant(b, "Xanh");
    stock(b, bv, 7);
    stock(b, bv, 50);
    product("Ốp C", QVariant());
    const qint64 d = product("Ốp D", unit);
    variant(d, "Đỏ");
    product("Sạc", unit);
  }

 private Q_SLOTS:
  void stockUnitsAndOrder() {
    TestEnv env;
    catalogue();
    const QList<ProductModel> found = search(QStringLiteral("Ốp"));
    QStringList names;
    for (const ProductModel& p : found) names << p.name;
    // Highest stock first; equal stocks keep the search's own order.
    QCOMPARE(names, QStringList({"Ốp B", "Ốp A", "Ốp C", "Ốp D"}));
    QCOMPARE(found[0].stockQuantity.value_or(-1), 7);  // the first stock row of the variant
    QCOMPARE(found[0].unitName.value_or("?"), QStringLiteral("N/A"));
    QCOMPARE(found[1].stockQuantity.value_or(-1), 3);
    QCOMPARE(found[1].variants.size(), 2);
    QCOMPARE(found[1].variants[1].stockQuantity.value_or(-1), 2);
    QCOMPARE(found[1].unitName.value_or("?"), QStringLiteral("Cái"));
    QCOMPARE(found[2].variants.size(), 0);  // no variants: stock 0, unit ""
    QCOMPARE(found[2].stockQuantity.value_or(-1), 0);
    QCOMPARE(found[2].unitName.value_or("?"), QString());
    QCOMPARE(found[3].variants[0].stockQuantity.value_or(-1), 0);  // no stock row
    QVERIFY(isAllVariantsOutOfStock(found[3]));
  }

  void failingUnitLookupMarksTheNames() {
    TestEnv env;
    catalogue();
    Sql::exec("ALTER TABLE pos_units RENAME TO pos_units_gone");
    const QList<ProductModel> found = search(QStringLiteral("Ốp"));
    QCOMPARE(found.size(), 4);
    for (const ProductModel& p : found)
      QCOMPARE(p.unitName.value_or("?"), RecordValue::hasId(p.unitId) ? QStringLiteral("Error") : QString());
  }

  void noMatchGivesNothing() {
    TestEnv env;
    catalogue();
    QVERIFY(search(QStringLiteral("không có")).isEmpty());
  }

  // A page is filled in the order it is asked for; a product removed since its id was
  // read is left out.
  void enrichKeepsTheGivenOrder() {
    TestEnv env;
    catalogue();
    QSqlDatabase db = DatabaseHelper::instance().database();
    const QList<qint64> ids = SellSearch::orderedMatches(db, productKeywordClause("Ốp", "p."));
    QCOMPARE(ids.size(), 4);
    Sql::exec("DELETE FROM pos_products WHERE id = ?", {ids[1]});
    const QList<ProductModel> page = SellSearch::enrich(db, {ids[3], ids[1], ids[0]});
    QCOMPARE(page.size(), 2);
    QCOMPARE(page[0].name, QStringLiteral("Ốp D"));
    QCOMPARE(page[1].name, QStringLiteral("Ốp B"));
    QCOMPARE(page[1].stockQuantity.value_or(-1), 7);
  }
};

POS_TEST(SellSearchTest)
#include "sell_search_test.moc"
