/*
 * Tests BillViewModel on a real pos_bills table in a TestEnv: paging and its sums, range, month
 * and type filters, a failing load, and bulk deletion both offline and through a FakeServer. The
 * bills() helper inserts rows of total 100, VAT 10 and final 110 in a given month, so every
 * expected sum is a row count times these amounts.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/bills/viewmodels/bill_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The invoice list model on a real database.
class BillViewModelTest : public QObject {
  Q_OBJECT

  static void bills(int n, const QString& type, const QString& month = QStringLiteral("2025-03")) {
    // The day is i % 28 + 1, zero-padded, so any n gives valid dates; i = 0 gives "2025-03-01
    // 10:00:00".
    for (int i = 0; i < n; ++i)
      Sql::insert("pos_bills", {{"type", type},
                                {"total", 100},
                                {"vat_amount", 10},
                                {"final_total", 110},
                                {"created_at", QStringLiteral("%1-%2 10:00:00").arg(month).arg(i % 28 + 1, 2, 10, QLatin1Char('0'))}});
  }
  static int count() { return Sql::scalar("SELECT count(*) FROM pos_bills").toInt(); }

 private Q_SLOTS:
  // Sums cover all 45 rows (45 × 100 = 4500), not just the first page of 20; pages of 20, 20 and 5
  // give page 3, and only the empty fourth page clears hasMore, with page staying at 3.
  void pagingOf45AndOf20() {
    TestEnv env;
    bills(45, "in");
    BillViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    vm.loadDatas();
    QVERIFY(spy.count() >= 2);
    QCOMPARE(vm.bills.size(), 20);
    QVERIFY(vm.hasMore);
    QCOMPARE(vm.total, 4500.0);
    QCOMPARE(vm.totalVatAmount, 450.0);
    QCOMPARE(vm.finalTotal, 4950.0);
    vm.loadMore();
    vm.loadMore();
    QCOMPARE(vm.bills.size(), 45);
    QVERIFY(vm.hasMore);  // a short page keeps paging on
    QCOMPARE(vm.page, 3);
    vm.loadMore();
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.page, 3);

    // With exactly 20 rows left, the full first page keeps hasMore, and the next empty page clears
    // it.
    Sql::exec("DELETE FROM pos_bills WHERE id > 20");
    vm.loadDatas();
    QVERIFY(vm.hasMore);
    vm.loadMore();
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.bills.size(), 20);
    QVERIFY(!vm.isLoading());
  }

  void rangeTypeAndMonthFilters() {
    TestEnv env;
    bills(3, "in", "2025-02");
    bills(2, "out", "2025-11");
    bills(1, "in", "2025-12");
    Sql::insert("pos_bills", {{"type", "in"}, {"total", 1}, {"created_at", "2025-11-30 23:59:59"}});
    BillViewModel vm;
    // The first month is the end and the second the start: Feb to Nov 2025 holds 3 + 2 + 1 = 6
    // rows, including the one at 23:59:59, while the December row falls outside.
    vm.setTimeFilterRange(11, 2, 2025);
    QCOMPARE(*vm.fromDate, QDate(2025, 2, 1));
    QCOMPARE(*vm.toDate, QDate(2025, 11, 30));
    QCOMPARE(vm.currentFilter().toDate, QStringLiteral("2025-11-30T00:00:00.000"));
    QCOMPARE(vm.displayFrom, QStringLiteral("01/02/2025"));
    QCOMPARE(vm.displayTo, QStringLiteral("30/11/2025"));
    QCOMPARE(vm.bills.size(), 6);  // the whole last day counts
    vm.setFilterStatus("out", "out");
    QCOMPARE(vm.bills.size(), 2);  // the range stays
    QCOMPARE(vm.statusLabel, QStringLiteral("out"));
    vm.setTimeFilterRange(12, 12, 2025);
    QCOMPARE(*vm.toDate, QDate(2025, 12, 31));

    BillViewModel dash;
    dash.setTimeFilter(3, 2025, "in");
    QCOMPARE(dash.displayFrom, QStringLiteral("01/03/2025"));
    QCOMPARE(dash.displayTo, QStringLiteral("31/03/2025"));
    dash.setTimeFilter(2, 2025);
    QCOMPARE(dash.bills.size(), 3);
    QCOMPARE(dash.total, 300.0);
    // Passing no month or year clears both but keeps the type filter, so only the 2 "out" rows
    // remain.
    dash.setTimeFilter(std::nullopt, std::nullopt, "out");  // month and year cleared, shown texts kept
    QVERIFY(!dash.month && !dash.year);
    QCOMPARE(dash.displayFrom, QStringLiteral("01/02/2025"));
    QCOMPARE(dash.bills.size(), 2);
  }

  void failedLoadKeepsTheSums() {
    TestEnv env;
    bills(2, "in");
    BillViewModel vm;
    vm.loadDatas();
    QCOMPARE(vm.total, 200.0);
    // Renaming the table makes the next query fail; the list is emptied and hasMore cleared, but
    // the sums keep their last values.
    Sql::exec("ALTER TABLE pos_bills RENAME TO gone");
    vm.loadDatas();
    QVERIFY(vm.bills.isEmpty());
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.total, 200.0);
  }

  void deleteMultiple_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("token");
    QTest::addColumn<QString>("message");
    QTest::newRow("offline") << false << false << "success";
    QTest::newRow("online, no token") << true << false << "sys_error";
    QTest::newRow("online, accepted") << true << true << "success";
  }
  // The local deletion of ids 1 and 2 happens in every row (3 rows to 1), even when online without
  // a token returns sys_error; only online with a token sends the remote ids.
  void deleteMultiple() {
    QFETCH(bool, online);
    QFETCH(bool, token);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/bill/bulk-action"), 200, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token)
      SecureStore::instance().write(QStringLiteral("token_pos"),
                                    JsonUtil::dump(Json{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}}));
    bills(3, "in");
    BillViewModel vm;
    // An empty selection is refused before anything is deleted.
    const NotifyBack none = awaitFuture(vm.deleteMultiple(online, {}, {}));
    QCOMPARE(none.message, QStringLiteral("select_items_to_delete"));
    QVERIFY(!none.status);
    QCOMPARE(count(), 3);
    QCOMPARE(awaitFuture(vm.deleteMultiple(online, {1, 2}, {70})).message, message);
    QCOMPARE(count(), 1);
    if (online && token) {
      const FakeServer::Request seen = server.lastRequest();
      QCOMPARE(seen.path, QStringLiteral("/api/bill/bulk-action"));
      QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
      QCOMPARE(seen.body, QByteArray(R"({"ids":[70],"action":"delete"})"));
    } else {
      QVERIFY(server.requests().isEmpty());
    }
  }
};

POS_TEST(BillViewModelTest)
#include "bill_view_model_test.moc"
