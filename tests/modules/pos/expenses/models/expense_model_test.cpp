/*
 * Checks ExpenseModel's queries, row conversion, saving, server map and deletion against
 * pos_expenses in a TestEnv database. A data-driven test crosses the filter's status and period
 * fields with a six-row fixture, so a wrong set of rows shows up in the sum. The other tests check
 * paging of twenty newest first, lenient reading of missing or non-integer columns, and
 * insert-then-update by id. They also cover the key order of toApiMap and that stats errors throw
 * while page errors come back empty.
 */
#include <QTest>

#include "config/database_helper.h"
#include "config/sql.h"
#include "modules/pos/expenses/models/expense_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Expense records and their queries on a real database.
class ExpenseModelTest : public QObject {
  Q_OBJECT

  static void addExpense(const QString& createdAt, double total, const QVariant& status = QStringLiteral("paid")) {
    // Amount and total take the same value, and the name never changes, since only dates, totals
    // and status matter to the filters.
    Sql::insert("pos_expenses", {{"name", "Tiền điện"}, {"amount", total}, {"total", total}, {"status", status},
                                 {"created_at", createdAt}});
  }
  // A small year of expenses: the totals are powers of two, so every sum names its rows.
  static void addFixture() {
    // Rows 1 to 3 sit on and just outside the edges of March 2025, row 4 is the only pending one,
    // row 5 is March of another year and row 6 falls in the next month.
    addExpense("2025-02-28 23:59:59", 1);
    addExpense("2025-03-01 00:00:00", 2);
    addExpense("2025-03-31 23:59:59", 4);
    addExpense("2025-03-15 10:00:00", 8, QStringLiteral("pending"));
    addExpense("2024-03-10 09:00:00", 16);
    addExpense("2025-04-01 08:00:00", 32);
  }

 private Q_SLOTS:
  void periodAndStatusRules_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("fromDate");
    QTest::addColumn<QString>("toDate");
    QTest::addColumn<int>("month");  // 0: none
    QTest::addColumn<int>("year");   // 0: none
    QTest::addColumn<double>("pageTotal");  // sum of the totals of the listed rows
    QTest::addColumn<double>("statsTotal");

    // No status on the list means every status; on the sums "all" does too.
    QTest::newRow("everything") << "" << "" << "" << "" << 0 << 0 << 63.0 << 63.0;
    // 63 is 1+2+4+8+16+32, the sum of all six rows. The list answers 0 because it matches no row
    // for the status "all".
    QTest::newRow("all versus paid") << "all" << "" << "" << "" << 0 << 0 << 0.0 << 63.0;
    // Paid leaves out only the pending 8: 63 − 8 = 55.
    QTest::newRow("paid") << "paid" << "" << "" << "" << 0 << 0 << 55.0 << 55.0;
    // The range's last day is whole, though its end is the start of that day.
    QTest::newRow("range over day") << "" << "2025-04-01" << "2025-03-01T00:00:00.000" << "2025-03-31T00:00:00.000" << 0 << 0
                                    << 14.0 << 14.0;
    // With toDate empty the range is not used, and the day 2025-02-28 wins over month and year as
    // well, so only row 1 is counted, for a total of 1. In the row above, where both ends are
    // given, the range wins over the day 2025-04-01 and gives 2+4+8 = 14.
    QTest::newRow("one range end only") << "" << "2025-02-28" << "2025-03-01T00:00:00.000" << "" << 3 << 2025 << 1.0 << 1.0;
    // Month 3 with no year takes March of every year: 2+4+8+16 = 30.
    QTest::newRow("month alone is every year") << "" << "" << "" << "" << 3 << 0 << 30.0 << 30.0;
    // Paid in March 2025 leaves out the pending 8: 2+4 = 6.
    QTest::newRow("month and year") << "paid" << "" << "" << "" << 3 << 2025 << 6.0 << 6.0;
    // Only row 5 falls in 2024.
    QTest::newRow("year alone") << "" << "" << "" << "" << 0 << 2024 << 16.0 << 16.0;
    // No row falls on that day, so both sums are 0, and the stats still answer their total key.
    QTest::newRow("empty period") << "" << "2023-01-01" << "" << "" << 0 << 0 << 0.0 << 0.0;
  }
  void periodAndStatusRules() {
    QFETCH(QString, status);
    QFETCH(QString, date);
    QFETCH(QString, fromDate);
    QFETCH(QString, toDate);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(double, pageTotal);
    QFETCH(double, statsTotal);
    TestEnv env;
    addFixture();
    ExpenseFilter filter;
    filter.status = status;
    filter.period.date = date;
    filter.period.fromDate = fromDate;
    filter.period.toDate = toDate;
    // A zero in the data row leaves the optional unset rather than setting it to 0.
    if (month) filter.period.month = month;
    if (year) filter.period.year = year;
    double listed = 0;
    // Only page 1 is summed, and the six fixture rows fit on it.
    for (const ExpenseModel& e : ExpenseModel::getPage(filter, 1)) listed += e.total;
    QCOMPARE(listed, pageTotal);
    const QMap<QString, double> stats = ExpenseModel::getStats(filter);
    // getStats must answer exactly one key, even when no row matches.
    QCOMPARE(stats.keys(), QStringList{"total"});
    QCOMPARE(stats.value("total"), statsTotal);
  }

  // 45 rows with the same created_at come back by id descending. Page 1 holds 45 to 26, page 2
  // starts at 25, page 3 holds the last 5 and page 4 is empty.
  void pagesOfTwentyNewestFirst() {
    TestEnv env;
    for (int i = 1; i <= 45; ++i) addExpense("2025-03-01 10:00:00", i);
    const QList<ExpenseModel> first = ExpenseModel::getPage({}, 1);
    QCOMPARE(first.size(), 20);
    QCOMPARE(*first.first().id, 45);
    QCOMPARE(*first.last().id, 26);
    QCOMPARE(*ExpenseModel::getPage({}, 2).first().id, 25);
    QCOMPARE(ExpenseModel::getPage({}, 3).size(), 5);
    QVERIFY(ExpenseModel::getPage({}, 4).isEmpty());
  }

  void rowsReadLenientlyOrFailWhole() {
    TestEnv env;
    Sql::exec("INSERT INTO pos_expenses (name, amount, total, quantity) VALUES ('A', 5, NULL, 2.9)");
    Sql::exec("INSERT INTO pos_expenses (name, amount) VALUES ('B', 7)");
    // Newest first, so rows[0] is B, with no quantity and the default status, and rows[1] is A,
    // with quantity 2.9 and a NULL total.
    const QList<ExpenseModel> rows = ExpenseModel::getPage({}, 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].quantity, 0);  // missing
    QCOMPARE(rows[0].status, QStringLiteral("pending"));  // the column default of a raw insert
    QCOMPARE(rows[1].quantity, 2);  // truncated
    QCOMPARE(rows[1].total, 0.0);
    // A row of the wrong kind fails the conversion, and the page answers empty.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ExpenseModel::fromMap({{"id", "x"}}));
    // Even a numeric string for quantity is refused, so fromMap checks the value's type rather
    // than whether it converts.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ExpenseModel::fromMap({{"quantity", "2"}}));
    Sql::exec("INSERT INTO pos_expenses (name, amount, quantity) VALUES ('C', 1, 'many')");
    // One bad row among three fails the whole page.
    QVERIFY(ExpenseModel::getPage({}, 1).isEmpty());
  }

  // The first save inserts and sets e.id to 1. It fills search_slug from the name with marks
  // removed and lowercased, along with paid_at, a 19-character created_at and synced 0. A second
  // save with the id set updates that same row.
  void saveInsertsThenUpdatesTheSameRow() {
    TestEnv env;
    ExpenseModel e;
    e.name = QStringLiteral("Tiền Điện");
    e.amount = e.total = 150000;
    ExpenseModel::save(e);
    QCOMPARE(*e.id, 1);
    auto row = *Sql::selectOne("SELECT * FROM pos_expenses WHERE id = 1");
    QCOMPARE(row["search_slug"].toString(), QStringLiteral("tien dien"));
    QVERIFY(row["status"].isNull());  // written, so not the column default
    QVERIFY(!row["paid_at"].toString().isEmpty());
    // 19 characters match the form yyyy-MM-dd HH:mm:ss.
    QCOMPARE(row["created_at"].toString().size(), 19);
    QCOMPARE(row["synced"].toInt(), 0);

    e.name = QStringLiteral("Tiền nước");
    e.updatedAt = QStringLiteral("2025-01-02 03:04:05");
    ExpenseModel::save(e);
    QCOMPARE(*e.id, 1);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_expenses").toInt(), 1);
    row = *Sql::selectOne("SELECT * FROM pos_expenses WHERE id = 1");
    QCOMPARE(row["name"].toString(), QStringLiteral("Tiền nước"));
    // An update writes the record's own time, not now.
    QCOMPARE(row["updated_at"].toString(), QStringLiteral("2025-01-02 03:04:05"));
  }

  // Runs without a TestEnv, since only the record itself is turned into the map.
  void serverFormKeepsItsKeyOrder() {
    ExpenseModel e;
    e.name = QStringLiteral("Tiền Điện");
    e.quantity = 2;
    e.amount = 75000;
    e.total = 150000;
    e.status = QStringLiteral("paid");
    e.createdAt = QStringLiteral("2025-01-02 03:04:05");
    const Json api = e.toApiMap();
    QStringList keys;
    for (auto it = api.begin(); it != api.end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"id", "name", "quantity", "amount", "total", "payment_method", "status", "note", "synced",
                                "type", "created_at", "updated_at"}));
    QVERIFY(api["id"] == Json(0));  // no server id yet
    QVERIFY(api["name"] == Json("Tiền Điện"));
    QVERIFY(api["quantity"] == Json(2));
    QVERIFY(api["total"] == Json(150000.0));
    QVERIFY(api["note"].is_null());
    QVERIFY(api["synced"] == Json(0));
    QVERIFY(api["created_at"] == Json("2025-01-02 03:04:05"));
    QCOMPARE(api["updated_at"].get<std::string>().size(), size_t(19));  // now, as the row would get
    // Once the record has a server id, that id replaces the 0 under id.
    e.idBackEnd = 42;
    QVERIFY(e.toApiMap()["id"] == Json(42));
  }

  // Ids 1 and 2 exist and 99 does not, so 2 rows are counted. An empty list deletes nothing and
  // answers 0, and the six fixture rows minus two leave four.
  void deleteCountsOnlyExistingRows() {
    TestEnv env;
    addFixture();
    QCOMPARE(ExpenseModel::deleteMultipleByIds({1, 2, 99}), 2);
    QCOMPARE(ExpenseModel::deleteMultipleByIds({}), 0);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_expenses").toInt(), 4);
  }

  // With the table gone, getStats throws DatabaseError while getPage answers an empty list, so
  // only stats errors reach the caller.
  void statsFailuresReachTheCaller() {
    TestEnv env;
    Sql::exec("DROP TABLE pos_expenses");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ExpenseModel::getStats({}));
    QVERIFY(ExpenseModel::getPage({}, 1).isEmpty());
  }
};

POS_TEST(ExpenseModelTest)
#include "expense_model_test.moc"
