/*
 * Tests the customer view models, each case in a fresh TestEnv: the paged list view model's
 * loading, search and dispose, the form view model's save outcomes with its tax-code check, and
 * the bulk delete that reaches a fake HTTP server. Rows are seeded through GuestModel::save and
 * read back from pos_guests with Sql::scalar. storeToken writes the login record that the server
 * calls read. Without that record, the delete case expects no request at all.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/guest/viewmodels/add_view_model.h"
#include "modules/pos/guest/viewmodels/api_go_guest_view_model.h"
#include "modules/pos/guest/viewmodels/guest_view_model.h"
#include "support/fake_server.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The customer list, form and server view models.
class GuestViewModelTest : public QObject {
  Q_OBJECT

  static void storeToken() {
    // The bulk-delete case expects the access token stored here to come back as the Bearer value
    // of the Authorization header.
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }
  static void addCustomers(int count) {
    // Names are numbered from 1, so a count of 25 gives "Khách 1" to "Khách 25"; the search
    // assertion below depends on this numbering.
    for (int i = 1; i <= count; ++i) GuestModel::save(GuestModel(QStringLiteral("Khách %1").arg(i)));
  }

 private Q_SLOTS:
  void pagingStopsAtTheFirstEmptyPage() {
    TestEnv env;
    // With the page size of 20 asserted below, 25 rows make one full page and a second page of 5.
    addCustomers(25);
    GuestViewModel vm;
    QSignalSpy spy(&vm, &GuestViewModel::changed);
    vm.loadDatas();
    // One load is expected to emit exactly two change signals.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(vm.guests.size(), 20);
    // A full first page leaves hasMore set.
    QVERIFY(vm.hasMore);
    vm.loadMore();
    QCOMPARE(vm.guests.size(), 25);
    QCOMPARE(vm.page, 2);
    QVERIFY(vm.hasMore);  // a short page does not end the list
    // The third page comes back empty, which clears hasMore and leaves the page counter at 2. An
    // empty fetch does not advance the page.
    vm.loadMore();
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.page, 2);
    QVERIFY(!vm.isLoading());

    vm.loadDatas(QStringLiteral("Khách 1"));  // 1, 10..19
    // The search restarts from page one, and its 11 matches fit in one page, so hasMore ends
    // false.
    QCOMPARE(vm.guests.size(), 11);
    QVERIFY(!vm.hasMore);
    vm.dispose();
    spy.clear();
    // After dispose, a load emits no change signal.
    vm.loadDatas();
    QCOMPARE(spy.count(), 0);
  }

  void saveDataReportsTheOutcome() {
    TestEnv env;
    guest::AddViewModel vm;
    GuestModel a(QStringLiteral("A"));
    a.taxCode = QStringLiteral("0101");
    // With no stored customer, the first save of tax code 0101 succeeds.
    QCOMPARE(vm.saveData(a).message, QStringLiteral("save_success"));
    // A new customer of a stored tax code is refused, naming the stored customer.
    GuestModel b(QStringLiteral("B"));
    b.taxCode = QStringLiteral("0101");
    const NotifyBack duplicate = vm.saveData(b);
    QVERIFY(!duplicate.status);
    QCOMPARE(duplicate.message, QStringLiteral("guest_tax_code_exists"));
    // catchError carries the name of the customer who already holds the tax code.
    QCOMPARE(duplicate.catchError, QStringLiteral("A"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 1);
    // Dropping the table makes the next save fail. The failure message is expected to carry the
    // database error, which names the table.
    Sql::exec("DROP TABLE pos_guests");
    const NotifyBack failed = vm.saveData(a);
    QVERIFY(!failed.status);
    QVERIFY(failed.message.contains(QStringLiteral("pos_guests")));
    // The loading flag is cleared on the failure path too.
    QVERIFY(!vm.isLoading());
  }

  // An invoice import stores a customer of the same tax code while the form saves: its
  // write is held until the form's save asks for the lock, and the form must then find it.
  void taxCodeStoredMeanwhileIsFound() {
    TestEnv env;
    guest::AddViewModel vm;
    // The worker's row uses the same tax code that the form is about to save.
    HeldWrite worker([] { Sql::insert("pos_guests", {{"name", "Công ty A"}, {"tax_code", "0101"}}); });
    GuestModel typed(QStringLiteral("B"));
    typed.taxCode = QStringLiteral("0101");
    const NotifyBack result = vm.saveData(typed);
    // The held write succeeds, and the form's check sees it: the save is refused and names the
    // worker's customer. Only the worker's row is stored.
    QVERIFY(worker.result().status);
    QVERIFY(!result.status);
    QCOMPARE(result.message, QStringLiteral("guest_tax_code_exists"));
    QCOMPARE(result.catchError, QStringLiteral("Công ty A"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 1);
  }

  // Three rows: a token with the server accepting, a token with the server answering 500, and no
  // token at all. The last column is the message the list view model returns.
  void bulkDeleteOnTheServer_data() {
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("listMessage");
    QTest::newRow("accepted") << true << 200 << "success";
    QTest::newRow("refused") << true << 500 << "sys_error";
    QTest::newRow("no token") << false << 200 << "sys_error";
  }
  void bulkDeleteOnTheServer() {
    QFETCH(bool, token);
    QFETCH(int, status);
    QFETCH(QString, listMessage);
    TestEnv env;
    FakeServer server;
    // The fake server answers the bulk-action path with the row's status and an empty JSON body.
    server.reply(QStringLiteral("/api/guest/bulk-action"), status, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token) storeToken();

    // The outcomes themselves are PosApi::bulkDelete's; the call notifies before and after.
    ApiGoGuestViewModel api;
    QSignalSpy apiSpy(&api, &ViewModel::changed);
    // Only the two change notifications are checked here, not the call's result.
    awaitFuture(api.apiGoAction({70}));
    QCOMPARE(apiSpy.count(), 2);

    addCustomers(3);
    GuestViewModel vm;
    // The first list holds local row ids and the second holds server ids, as the request body
    // below shows 70 and 71.
    const NotifyBack result = awaitFuture(vm.deleteMultiple(true, {1, 2}, {70, 71}));
    QCOMPARE(result.message, listMessage);
    // 3 rows seeded, 2 deleted, so 1 remains.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 1);  // local rows go first, whatever the server says

    if (token) {
      const FakeServer::Request seen = server.lastRequest();
      QCOMPARE(seen.method, QStringLiteral("POST"));
      QCOMPARE(seen.path, QStringLiteral("/api/guest/bulk-action"));
      QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
      QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
      // The body is compact JSON with the ids first, then the delete action.
      QCOMPARE(seen.body, QByteArray(R"({"ids":[70,71],"action":"delete"})"));
    } else {
      // Without a token nothing is sent, and the result is sys_error.
      QVERIFY(server.requests().isEmpty());
    }
  }

  void deleteWithoutSelectionOrOffline() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    addCustomers(2);
    GuestViewModel vm;
    // An empty selection is refused before any row is deleted.
    QCOMPARE(awaitFuture(vm.deleteMultiple(true, {}, {})).message, QStringLiteral("select_items_to_delete"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 2);
    // With false as the first argument, the local row is removed and success is returned. No
    // request is made, although a token and a base URL are set.
    QCOMPARE(awaitFuture(vm.deleteMultiple(false, {1}, {5})).message, QStringLiteral("success"));
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_guests").toInt(), 1);
  }
};

POS_TEST(GuestViewModelTest)
#include "guest_view_model_test.moc"
