/*
 * Fills pos_inventory_logs and drives LogViewModel through loadData, loadMore and its filter
 * setters. It reads items, page, hasMore, productId, the dates, year and type back to check them.
 * Each setter reloads items itself, so days() can be read right after the call. days() reduces
 * each row to its date and type.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/stocks/viewmodels/log_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The stock-history view model: paging with the product filter, the period and type
// filters, and the names of its rows.
class LogViewModelTest : public QObject {
  Q_OBJECT

  static void log(qint64 productId, qint64 variantId, const QString& type, const QString& createdAt, int quantity = 1) {
    Sql::insert("pos_inventory_logs", {{"product_id", productId},
                                       {"variant_id", variantId},
                                       {"quantity", quantity},
                                       {"type", type},
                                       {"created_at", createdAt}});
  }
  // The first ten characters of createdAt are the date in YYYY-MM-DD form.
  static QStringList days(const LogViewModel& vm) {
    QStringList list;
    for (const auto& row : vm.items) list << row.createdAt.left(10) + QLatin1Char(' ') + row.type;
    return list;
  }

 private Q_SLOTS:
  // 27 rows of product 1, plus product 2 at i = 0, 5, 10, 15, 20, 25, makes 6 more rows and 33 in
  // all. Pages hold 20 rows.
  void laterPagesKeepTheProductFilter() {
    TestEnv env;
    for (int i = 0; i < 27; ++i) {
      log(1, 1, QStringLiteral("in"), QStringLiteral("2025-03-01 10:00:00"));
      if (i % 5 == 0) log(2, 2, QStringLiteral("out"), QStringLiteral("2025-03-01 10:00:00"));
    }
    LogViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    QVERIFY(vm.loadData(1, 1).status);
    // One load emits changed twice.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(vm.items.size(), 20);
    QVERIFY(vm.hasMore);
    vm.loadMore();
    QCOMPARE(vm.items.size(), 27);
    for (const auto& row : vm.items) QCOMPARE(row.productId, qint64(1));
    // A short page of 7 rows leaves hasMore set. Only the empty third fetch clears it, and page
    // stays at 2.
    QVERIFY(vm.hasMore);
    vm.loadMore();
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.page, 2);
    QVERIFY(!vm.isLoading());

    // A filter change reloads without the product: every row.
    vm.setFilterType(std::nullopt);
    QVERIFY(!vm.productId);
    vm.loadMore();
    // The reload after clearing the filter gives the first 20 of the 33 rows, and the next page
    // brings all 33.
    QCOMPARE(vm.items.size(), 33);
  }

  // The six rows sit just inside and just outside the month edges, and one row is in another year.
  void periodAndTypeFilters() {
    TestEnv env;
    log(1, 1, QStringLiteral("in"), QStringLiteral("2025-01-31 23:59:59"));
    log(1, 1, QStringLiteral("in"), QStringLiteral("2025-02-01 00:00:00"));
    log(1, 1, QStringLiteral("out"), QStringLiteral("2025-03-15 12:00:00"));
    log(1, 1, QStringLiteral("in"), QStringLiteral("2025-05-31 23:30:00"));
    log(1, 1, QStringLiteral("out"), QStringLiteral("2025-06-01 00:00:00"));
    log(1, 1, QStringLiteral("in"), QStringLiteral("2024-03-10 08:00:00"));
    LogViewModel vm;

    // Months in either order, first to last day inclusive.
    vm.setTimeFilterRange(5, 2, std::nullopt, 2025);
    QCOMPARE(vm.fromDate->toString(Qt::ISODate), QStringLiteral("2025-02-01T00:00:00"));
    // toDate sits at midnight, yet the 23:30 row of 31 May is included, so the end day is compared
    // as a whole day.
    QCOMPARE(vm.toDate->toString(Qt::ISODate), QStringLiteral("2025-05-31T00:00:00"));
    // The January 31 and June 1 rows fall outside the range, and so does the 2024 row.
    QCOMPARE(days(vm), (QStringList{"2025-05-31 in", "2025-03-15 out", "2025-02-01 in"}));

    // The type keeps the period; a range with a type replaces the type.
    vm.setFilterType(QStringLiteral("out"));
    QCOMPARE(days(vm), QStringList{"2025-03-15 out"});
    // December 2024 with type "in" matches nothing, because the only 2024 row is in March.
    vm.setTimeFilterRange(12, 12, QStringLiteral("in"), 2024);
    QCOMPARE(vm.toDate->date(), QDate(2024, 12, 31));
    QCOMPARE(days(vm), QStringList());
    QCOMPARE(*vm.type, QStringLiteral("in"));

    // A day clears the range and keeps the type.
    vm.setTimeFilter(QStringLiteral("2025-05-31"), std::nullopt, std::nullopt);
    QVERIFY(!vm.fromDate && !vm.toDate);
    QCOMPARE(days(vm), QStringList{"2025-05-31 in"});
    // The type "in" from the range is still set, so only the March row of type "in" shows.
    vm.setTimeFilter(std::nullopt, 3, std::nullopt);  // March of every year
    QCOMPARE(days(vm), QStringList{"2024-03-10 in"});
    vm.setFilterType(std::nullopt);
    // The 2024 row leads although its date is earlier. The order follows insertion, and that row
    // was inserted last.
    QCOMPARE(days(vm), (QStringList{"2024-03-10 in", "2025-03-15 out"}));  // newest row first
    vm.setTimeFilter(std::nullopt, std::nullopt, 2025);
    // Setting the year alone also drops the March filter: all 5 rows of 2025.
    QCOMPARE(vm.items.size(), 5);
    QVERIFY(!vm.isLoading());

    // A run of days (the week), in either order, both ends included; the type stays.
    vm.setFilterType(QStringLiteral("in"));
    // The dates are passed end first. Type "in" then removes the 1 June "out" row.
    vm.setTimeFilterDates(QDate(2025, 6, 1), QDate(2025, 5, 31));
    QVERIFY(!vm.year);
    QCOMPARE(days(vm), QStringList{"2025-05-31 in"});
    QCOMPARE(*vm.type, QStringLiteral("in"));
  }

  // Each row's product and variant names are looked up. A missing product shows "N/A", and a
  // missing variant shows the fallback seen here. The rows come back last inserted first.
  void namesOfRows() {
    TestEnv env;
    const qint64 p = Sql::insert("pos_products", {{"name", "Tai nghe"}, {"sku", "TN"}});
    const qint64 v = Sql::insert("pos_product_variants", {{"product_id", p}, {"name", "Trắng"}, {"price_in", 1}, {"price", 2}});
    log(p, v, QStringLiteral("in"), QStringLiteral("2025-01-01 08:00:00"));
    log(p, 999, QStringLiteral("in"), QStringLiteral("2025-01-01 08:00:00"));
    log(888, v, QStringLiteral("in"), QStringLiteral("2025-01-01 08:00:00"));
    LogViewModel vm;
    vm.loadData();
    QStringList names;
    for (const auto& row : vm.items) names << row.productName + QLatin1Char('/') + row.variantName;
    QCOMPARE(names, (QStringList{"N/A/Trắng", "Tai nghe/No1", "Tai nghe/Trắng"}));
  }
};

POS_TEST(LogViewModelTest)
#include "log_view_model_test.moc"
