/*
 * Tests InventoryLogModel: the defaults toMap fills in, a round trip through insert and getPage,
 * getPage's filter rules, pages of twenty, and an empty page when a row cannot be read. The filter
 * check is data-driven. filters_data pairs each Filter with the expected ids, and filters inserts
 * the same five rows into a fresh TestEnv for every data row, so ids 1 to 5 follow the insertion
 * order.
 */
#include <QTest>

#include "config/format_helpers.h"
#include "config/sql.h"
#include "modules/pos/stocks/models/inventory_log_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using Filter = InventoryLogModel::Filter;
// Registering Filter as a metatype lets it be a QTest data column.
Q_DECLARE_METATYPE(InventoryLogModel::Filter)

class InventoryLogModelTest : public QObject {
  Q_OBJECT

 private:
  // Every log row has quantity 1, and product and variant default to 1.
  static void log(const QString& createdAt, const QString& type = "in", qint64 productId = 1, qint64 variantId = 1) {
    InventoryLogModel::insert(
        {.productId = productId, .variantId = variantId, .quantity = 1, .type = type, .createdAt = createdAt});
  }

 private Q_SLOTS:
  void toMapFillsDefaultsAndRoundTrips() {
    TestEnv env;
    // With createdAt unset, toMap fills in the current time; only the first 13 characters, up to
    // the hour, are compared. The map holds 12 keys, synced is 0 and quantityOld is null.
    const QVariantMap map = InventoryLogModel{.productId = 1, .variantId = 2, .quantity = 3, .type = "out"}.toMap();
    QCOMPARE(map.size(), 12);
    QCOMPARE(map["synced"].toInt(), 0);
    QCOMPARE(map["created_at"].toString().left(13), formatNow().left(13));
    QVERIFY(map["quantity_old"].isNull());

    InventoryLogModel::insert({.productId = 1, .variantId = 2, .quantity = 5, .quantityOld = 0, .quantityNew = 5,
                               .type = "in", .createdAt = "2025-03-04 10:00:00"});
    const auto rows = InventoryLogModel::getPage(1);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].quantityNew, std::optional<int>(5));
    QCOMPARE(rows[0].quantityOld, std::optional<int>(0));
    QCOMPARE(rows[0].type, QStringLiteral("in"));
    QCOMPARE(rows[0].createdAt, QStringLiteral("2025-03-04 10:00:00"));
    QCOMPARE(rows[0].synced, std::optional<int>(0));
    QCOMPARE(rows[0].idBackend, std::nullopt);
  }

  void filters_data() {
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QList<int>>("expected");  // row numbers (1-based insertion order), newest first
    // Rows: 1 2025-02-28 in, 2 2025-03-01 out, 3 2025-03-31 in (product 2), 4 2024-03-15 out, 5 2025-04-01 returned
    QTest::newRow("none") << Filter{} << QList<int>{5, 4, 3, 2, 1};
    QTest::newRow("date") << Filter{.date = "2025-03-01"} << QList<int>{2};
    // A date that carries a time still matches by day: the 23:59:59 value picks row 3, stored at
    // 12:00 that day.
    QTest::newRow("date as date-time") << Filter{.date = "2025-03-31T23:59:59.000"} << QList<int>{3};
    // Both bound days are whole and included, so row 1 at 23:59:59 on the first day and row 3 at
    // noon on the last both match, despite the time and Z suffix in the bounds.
    QTest::newRow("range, bounds included") << Filter{.fromDate = "2025-02-28T00:00:00.000", .toDate = "2025-03-31T00:00:00.000Z"}
                                            << QList<int>{3, 2, 1};
    // When both fromDate and toDate are set, they override date.
    QTest::newRow("range wins over date") << Filter{.date = "2024-03-15", .fromDate = "2025-04-01", .toDate = "2025-04-01"}
                                          << QList<int>{5};
    QTest::newRow("month and year") << Filter{.month = 3, .year = 2025} << QList<int>{3, 2};
    QTest::newRow("month only") << Filter{.month = 3} << QList<int>{4, 3, 2};
    QTest::newRow("year only") << Filter{.year = 2024} << QList<int>{4};
    // A single bound is ignored: the filter falls back to date here and to month in the next row.
    QTest::newRow("lone fromDate falls back to date") << Filter{.date = "2025-02-28", .fromDate = "2025-01-01"}
                                                      << QList<int>{1};
    QTest::newRow("lone toDate falls back to month") << Filter{.month = 4, .toDate = "2025-12-31"} << QList<int>{5};
    QTest::newRow("empty type is no filter") << Filter{.type = ""} << QList<int>{5, 4, 3, 2, 1};
    QTest::newRow("type") << Filter{.type = "out"} << QList<int>{4, 2};
    QTest::newRow("type and month") << Filter{.month = 3, .type = "in"} << QList<int>{3};
    QTest::newRow("product and variant") << Filter{.productId = 2, .variantId = 3} << QList<int>{3};
    // The quoted text is compared as a plain type value and matches no row.
    QTest::newRow("quote stays a value") << Filter{.type = "in' OR '1'='1"} << QList<int>{};
  }
  void filters() {
    QFETCH(Filter, filter);
    QFETCH(QList<int>, expected);
    TestEnv env;
    log("2025-02-28 23:59:59", "in");
    log("2025-03-01 00:00:00", "out");
    log("2025-03-31 12:00:00", "in", 2, 3);
    log("2024-03-15 08:00:00", "out");
    log("2025-04-01 00:00:01", "returned");
    QList<int> rows;
    // getPage returns rows newest first by id.
    for (const auto& row : InventoryLogModel::getPage(1, filter)) rows << int(*row.id);
    QCOMPARE(rows, expected);
  }

  void pagesOfTwenty() {
    TestEnv env;
    // All 25 rows share one timestamp, so the order is by id: page 1 holds ids 25 down to 6 and
    // page 2 starts at 5.
    for (int i = 0; i < 25; ++i) log("2025-01-01 00:00:00");
    QCOMPARE(InventoryLogModel::getPage(1).size(), 20);
    QCOMPARE(*InventoryLogModel::getPage(1).first().id, 25);
    QCOMPARE(InventoryLogModel::getPage(2).size(), 5);
    QCOMPARE(*InventoryLogModel::getPage(2).first().id, 5);
  }

  void unreadableRowGivesEmptyPage() {
    TestEnv env;
    log("2025-01-01 00:00:00");
    // A row with a NULL type cannot be read, and the whole page comes back empty instead of just
    // that row being dropped.
    Sql::exec("INSERT INTO pos_inventory_logs (product_id, variant_id, quantity, type) VALUES (1, 1, 1, NULL)");
    QCOMPARE(InventoryLogModel::getPage(1).size(), 0);
  }
};

POS_TEST(InventoryLogModelTest)
#include "inventory_log_model_test.moc"
