/*
 * Runs ExpenseViewModel and AddExpenseViewModel against pos_expenses in a TestEnv. A data-driven
 * test calls one of the three period setters and checks the from and to labels shown and the total
 * over five dated rows. It also checks that a set range leaves month, year and day cleared. Other
 * tests cover the status filter, paging by loadMore, keeping the old rows when a reload fails, and
 * the NotifyBack answers of deleteMultiple and saveData, including after the table is dropped.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/expenses/viewmodels/expense_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The expense list's view models on a real database.
class ExpenseViewModelTest : public QObject {
  Q_OBJECT

  static void addExpense(const QString& createdAt, double total, const QString& status = QStringLiteral("paid")) {
    // Every row has the same name, and only dates, totals and status vary.
    Sql::insert("pos_expenses", {{"name", "Chi"}, {"amount", total}, {"total", total}, {"status", status},
                                 {"created_at", createdAt}});
  }

 private Q_SLOTS:
  void shownPeriod_data() {
    QTest::addColumn<int>("call");  // 0 setTimeFilter, 1 setTimeFilterRange, 2 setTimeFilterDates
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("total");

    // Totals sum the five rows added in shownPeriod: 1 in February 2025, 2 and 4 on the edges of
    // March 2025, 8 in March 2024 and 16 in June 2025. A single day shows as dd/MM/yyyy on both
    // ends.
    QTest::newRow("day") << 0 << "2025-03-31" << 0 << 0 << 0 << "31/03/2025" << "31/03/2025" << 4.0;
    // A date that does not parse is echoed in both labels and matches no row.
    QTest::newRow("unreadable day shown as given") << 0 << "hôm nay" << 0 << 0 << 0 << "hôm nay" << "hôm nay" << 0.0;
    // Month 3 of 2025 spans 01 to 31/03/2025 and holds 2+4 = 6.
    QTest::newRow("month of year") << 0 << "" << 3 << 0 << 2025 << "01/03/2025" << "31/03/2025" << 6.0;
    // A month without a year shows no labels, yet filters March of every year: 2+4+8 = 14.
    QTest::newRow("month alone shows nothing") << 0 << "" << 3 << 0 << 0 << "" << "" << 14.0;
    // With no period all five rows count, for a total of 31.
    QTest::newRow("no period") << 0 << "" << 0 << 0 << 0 << "" << "" << 31.0;
    // Months 5 and 2 are swapped into February to May 2025, which holds 1+2+4 = 7.
    QTest::newRow("range reversed") << 1 << "" << 5 << 2 << 2025 << "01/02/2025" << "31/05/2025" << 7.0;
    // December ends on the 31st, and no row falls in December 2024.
    QTest::newRow("range to december") << 1 << "" << 12 << 12 << 2024 << "01/12/2024" << "31/12/2024" << 0.0;
    // setTimeFilterDates is given the later day first and still shows 24 to 31 March. Only the row
    // at 23:59:59 on the 31st lies inside, so the end day counts whole.
    QTest::newRow("week of days") << 2 << "" << 0 << 0 << 0 << "24/03/2025" << "31/03/2025" << 4.0;
  }
  void shownPeriod() {
    QFETCH(int, call);
    QFETCH(QString, date);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, year);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, total);
    TestEnv env;
    addExpense("2025-02-10 10:00:00", 1);
    addExpense("2025-03-01 00:00:00", 2);
    addExpense("2025-03-31 23:59:59", 4);
    addExpense("2024-03-10 10:00:00", 8);
    addExpense("2025-06-01 10:00:00", 16);
    ExpenseViewModel vm;
    // A zero in the data leaves month or year as nullopt.
    if (call == 0)
      vm.setTimeFilter(date, a ? std::optional<int>(a) : std::nullopt, year ? std::optional<int>(year) : std::nullopt);
    else if (call == 1)
      vm.setTimeFilterRange(a, b, year);
    else
      vm.setTimeFilterDates(QDate(2025, 3, 31), QDate(2025, 3, 24));
    QCOMPARE(vm.displayFrom, from);
    QCOMPARE(vm.displayTo, to);
    QCOMPARE(vm.total, total);
    // One form of period at a time.
    QVERIFY(!(vm.fromDate && (vm.month || vm.year || !vm.date.isEmpty())));
  }

  // 25 paid rows of 1 and one pending row of 100 are added. Loading fires changed at least twice,
  // fills a page of 20 and totals 125. Filtering to paid drops the total to 25 and keeps hasMore,
  // and one loadMore adds the last 5 as page 2.
  void statusFilterAndPaging() {
    TestEnv env;
    for (int i = 0; i < 25; ++i) addExpense("2025-03-01 10:00:00", 1);
    addExpense("2025-03-01 10:00:00", 100, QStringLiteral("pending"));
    ExpenseViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    vm.loadDatas();
    QVERIFY(spy.count() >= 2);
    QCOMPARE(vm.expenses.size(), 20);
    QCOMPARE(vm.total, 125.0);
    // setFilterStatus takes the status and the label to show, and both are paid here.
    vm.setFilterStatus("paid", "paid");
    QCOMPARE(vm.statusLabel, QStringLiteral("paid"));
    QCOMPARE(vm.total, 25.0);
    QVERIFY(vm.hasMore);
    vm.loadMore();
    QCOMPARE(vm.expenses.size(), 25);
    QCOMPARE(vm.page, 2);
    QVERIFY(!vm.hasMore);
    vm.loadMore();  // after the last page: nothing
    QCOMPARE(vm.expenses.size(), 25);
  }

  // After the table is dropped, a second loadDatas leaves the one row and its total of 7 in place,
  // with hasMore false and loading finished.
  void failedReloadKeepsRowsAndTotal() {
    TestEnv env;
    addExpense("2025-03-01 10:00:00", 7);
    ExpenseViewModel vm;
    vm.loadDatas();
    QCOMPARE(vm.expenses.size(), 1);
    Sql::exec("DROP TABLE pos_expenses");
    vm.loadDatas();
    QCOMPARE(vm.expenses.size(), 1);
    QCOMPARE(vm.total, 7.0);
    QVERIFY(!vm.hasMore);
    QVERIFY(!vm.isLoading());
  }

  // An empty selection is refused with its own message, and a good delete answers success, without
  // either emitting changed. With the table gone, the answer carries the error text after a fixed
  // prefix.
  void deleteMultipleAnswers() {
    TestEnv env;
    addExpense("2025-03-01 10:00:00", 7);
    ExpenseViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    const NotifyBack none = vm.deleteMultiple({});
    QVERIFY(!none.status);
    QCOMPARE(none.message, QStringLiteral("select_items_to_delete"));
    QCOMPARE(vm.deleteMultiple({1}).message, QStringLiteral("success"));
    QCOMPARE(spy.count(), 0);  // neither busy nor notifying
    Sql::exec("DROP TABLE pos_expenses");
    const NotifyBack failed = vm.deleteMultiple({1});
    QVERIFY(!failed.status);
    QVERIFY(failed.message.startsWith(QStringLiteral("Có lỗi xảy ra: ")));
  }

  // saveData answers the saved record in data, with id 1 set by the insert. With the table gone,
  // it fails with a message that starts with the error prefix.
  void quickAddSaves() {
    TestEnv env;
    AddExpenseViewModel add;
    ExpenseModel e;
    e.name = QStringLiteral("Mua túi");
    e.quantity = 1;
    e.status = QStringLiteral("paid");
    const NotifyBack saved = add.saveData(e);
    QVERIFY(saved.status);
    QCOMPARE(saved.message, QStringLiteral("save_success"));
    QCOMPARE(*saved.data.value<ExpenseModel>().id, 1);
    Sql::exec("DROP TABLE pos_expenses");
    const NotifyBack failed = add.saveData(e);
    QVERIFY(!failed.status);
    QVERIFY(failed.message.startsWith(QStringLiteral("error : ")));
  }
};

POS_TEST(ExpenseViewModelTest)
#include "expense_view_model_test.moc"
