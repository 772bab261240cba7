/*
 * Tests the sales-list, line-search and return view models against a real database that TestEnv
 * sets up afresh in each slot. Each slot seeds pos_carts and pos_cart_items through addSale or raw
 * Sql inserts, drives a view model, then checks its fields and the stored rows. Sums arrive from a
 * worker after the page, so several slots wait on sumsChanged or the global thread pool before
 * reading totals. SQLite triggers that RAISE(ABORT) make chosen writes fail so the error paths can
 * be checked. FakeServer and storeToken cover the online delete, and the line-search slot swaps in
 * a reader whose answers the test releases in any order.
 */
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "config/app_setting_helper.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/carts/viewmodels/api_go_cart_view_model.h"
#include "modules/pos/carts/viewmodels/cart_item_view_model.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"
#include "modules/pos/carts/viewmodels/give_back_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The sales-list view models on a real database.
class CartViewModelTest : public QObject {
  Q_OBJECT

  // A sale with one line named `line`; returns its id.
  static qint64 addSale(const QString& status, const QString& line = QStringLiteral("Ốp lưng"),
                        std::optional<qint64> guestId = std::nullopt, double total = 100, double cost = 60,
                        const QString& createdAt = QStringLiteral("2024-03-05 10:00:00")) {
    // With the default total of 100, final_total is 110 and vat_amount is 10, so twenty such sales
    // sum to 2000, 1200 and 2200 as checked in the first slot.
    QVariantMap row{{"user_id", 1},       {"quantity", 1},        {"status", status},
                    {"total", total},     {"total_cost", cost},   {"final_total", total * 1.1},
                    {"vat_amount", total * 0.1}, {"created_at", createdAt}, {"name", QStringLiteral("DH")}};
    // guest_id is only put in the row when given; otherwise the insert leaves that column out.
    if (guestId) row.insert("guest_id", *guestId);
    const qint64 id = Sql::insert("pos_carts", row);
    // Each sale gets exactly one line, and its search_slug comes from createSearchSlug, which is
    // what lets the unaccented keyword "op lung" find "Ốp lưng đen" further down.
    Sql::insert("pos_cart_items", {{"cart_id", id}, {"name", line}, {"search_slug", AppSettingHelper::createSearchSlug(line)}, {"quantity", 1}, {"price", total}});
    return id;
  }
  // The access token "tok" written here is what the online delete must send as "Bearer tok".
  static void storeToken() {
    SecureStore::instance().write(QStringLiteral("token_pos"),
                                  JsonUtil::dump(Json{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}}));
  }
  // The table name is concatenated into the SQL, so it is only ever called with literal table
  // names.
  static int count(const char* table) { return Sql::scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

 private Q_SLOTS:
  // Exactly twenty rows fill one page, so hasMore stays true after the first load; the following
  // loadMore gets an empty page, which turns hasMore off and leaves page at 1.
  void pagesOfExactlyTwentyWithLinesAndSums() {
    TestEnv env;
    for (int i = 0; i < 20; ++i) addSale(QStringLiteral("paid"));
    CartViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    QSignalSpy sums(&vm, &CartViewModel::sumsChanged);
    vm.loadDatas();
    QVERIFY(spy.count() >= 2);
    QCOMPARE(vm.carts.size(), 20);
    QVERIFY(vm.hasMore);
    QCOMPARE(vm.carts.first().items.size(), 1);
    // The page is in at once; the sums follow from a worker.
    QVERIFY(vm.isSumming());
    QVERIFY(sums.wait());
    QVERIFY(!vm.isSumming());
    // 20 × 100 = 2000 total, 20 × 60 = 1200 cost and 20 × 110 = 2200 final.
    QCOMPARE(vm.total, 2000.0);
    QCOMPARE(vm.totalCost, 1200.0);
    QCOMPARE(vm.finalTotal, 2200.0);
    vm.loadMore();  // an empty page ends paging
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.carts.size(), 20);
    QCOMPARE(vm.page, 1);
    QVERIFY(!vm.isLoading());
  }

  // Sums read on a worker: only the newest load's arrive, and none after the route went.
  void sumsOfAnOlderLoadAreDropped() {
    TestEnv env;
    addSale(QStringLiteral("paid"), "A", std::nullopt, 100);
    addSale(QStringLiteral("draft"), "A", std::nullopt, 40);
    CartViewModel vm;
    QSignalSpy sums(&vm, &CartViewModel::sumsChanged);
    vm.loadDatas();
    // The status filter starts a second load while the first load's sums are still on the worker;
    // one sumsChanged and a total of 40, the draft alone, show the first load's sums were dropped.
    vm.setFilterStatus(QStringLiteral("draft"), QStringLiteral("draft"));
    // waitForDone lets both worker reads end, and the short qWait lets their queued deliveries run
    // before the signals are counted.
    QThreadPool::globalInstance()->waitForDone();
    QTRY_VERIFY(!vm.isSumming());
    QTest::qWait(20);
    QCOMPARE(sums.count(), 1);
    QCOMPARE(vm.total, 40.0);

    vm.loadDatas();
    // dispose right after a fresh load: that load's sums must never land, so the count stays 1 and
    // the total stays 40.
    vm.dispose();
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
    QCOMPARE(sums.count(), 1);
    QCOMPARE(vm.total, 40.0);
  }

  void keywordShowsNewestTwentyAndKeepsTheSums() {
    TestEnv env;
    addSale(QStringLiteral("paid"), QStringLiteral("Sạc nhanh"), std::nullopt, 500);
    for (int i = 0; i < 25; ++i) addSale(QStringLiteral("paid"), QStringLiteral("Ốp lưng đen"));
    CartViewModel vm;
    vm.loadDatas();
    QTRY_VERIFY(!vm.isSumming());
    const double total = vm.total;
    // 500 from the one charger sale plus 25 × 100 from the case sales.
    QCOMPARE(total, 500.0 + 25 * 100);
    // A keyword load replaces the page but not the sums, which stay those of the unfiltered load.
    vm.loadDatas(QStringLiteral("op lung"));
    QCOMPARE(vm.carts.size(), 20);
    // Twenty-five matches exist, and id 26 is the last one inserted, so the page is ordered newest
    // first.
    QCOMPARE(*vm.carts.first().id, 26);  // newest first
    QCOMPARE(vm.total, total);
    QVERIFY(!vm.keyword.isEmpty());
    // A keyword with no match empties the list and ends paging, and the sums are still left
    // untouched.
    vm.loadDatas(QStringLiteral("không có"));
    QVERIFY(vm.carts.isEmpty());
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.total, total);
  }

  void customerFilterFollowsItsLoadOnly() {
    TestEnv env;
    for (int i = 0; i < 25; ++i) addSale(QStringLiteral("paid"), QStringLiteral("A"), 7);
    for (int i = 0; i < 3; ++i) addSale(QStringLiteral("paid"), QStringLiteral("A"), 8);
    CartViewModel vm;
    // Guest 7 has 25 sales: the first page holds 20 and loadMore brings the other 5.
    vm.loadDatas(QString(), 7);
    QCOMPARE(vm.carts.size(), 20);
    vm.loadMore();
    QCOMPARE(vm.carts.size(), 25);
    for (const CartModel& c : vm.carts) QCOMPARE(*c.guestId, 7);
    // The status filter reloads without the guest, so the next loadMore pages over all 28 sales:
    // the customer id belonged only to the load that passed it.
    vm.setFilterStatus(QStringLiteral("paid"), QStringLiteral("paid"));
    vm.loadMore();
    QCOMPARE(vm.carts.size(), 28);
  }

  // "call" encodes which time setter runs and its arguments; from/to are the expected display
  // strings; rows is how many of the four seeded sales fall in the period.
  void shownPeriod_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("rows");
    QTest::newRow("day") << "day:2024-03-05" << "05/03/2024" << "05/03/2024" << 1;
    // An unparseable day is shown as typed and matches no sale.
    QTest::newRow("bad day") << "day:hôm qua" << "hôm qua" << "hôm qua" << 0;
    // 2024 is a leap year, so February ends on the 29th; only the 10 February sale matches.
    QTest::newRow("month and year") << "month:2:2024" << "01/02/2024" << "29/02/2024" << 1;
    // A year with type "all" leaves both display strings empty and matches only the 2023-12-31
    // sale.
    QTest::newRow("year alone") << "year:2023" << "" << "" << 1;
    // Month 11 before month 2 is read as February to November, which holds the 10 February and 5
    // March sales.
    QTest::newRow("reversed range") << "range:11:2:2024" << "01/02/2024" << "30/11/2024" << 2;
    // The range runs to 31/12 and still includes the sale at 23:59 that day.
    QTest::newRow("december") << "range:12:12:2024" << "01/12/2024" << "31/12/2024" << 1;
    QTest::newRow("week") << "week" << "04/03/2024" << "06/03/2024" << 1;
  }
  void shownPeriod() {
    QFETCH(QString, call);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, rows);
    TestEnv env;
    // The four sales sit on a plain day, in a leap February and at the last minutes of two years,
    // so each row's count tests an edge.
    addSale(QStringLiteral("paid"), "A", std::nullopt, 100, 60, QStringLiteral("2024-03-05 10:00:00"));
    addSale(QStringLiteral("paid"), "A", std::nullopt, 100, 60, QStringLiteral("2024-02-10 10:00:00"));
    addSale(QStringLiteral("paid"), "A", std::nullopt, 100, 60, QStringLiteral("2023-12-31 23:00:00"));
    addSale(QStringLiteral("paid"), "A", std::nullopt, 100, 60, QStringLiteral("2024-12-31 23:59:00"));
    CartViewModel vm;
    const QStringList p = call.split(':');
    if (p[0] == "day") vm.setTimeFilter(p[1], std::nullopt, std::nullopt);
    else if (p[0] == "month") vm.setTimeFilter(QString(), p[1].toInt(), p[2].toInt());
    else if (p[0] == "year") vm.setTimeFilter(QString(), std::nullopt, p[1].toInt(), QStringLiteral("all"));
    else if (p[0] == "range") vm.setTimeFilterRange(p[1].toInt(), p[2].toInt(), p[3].toInt());
    else vm.setTimeFilterDates(QDate(2024, 3, 4), QDate(2024, 3, 6));
    QCOMPARE(vm.displayFrom, from);
    QCOMPARE(vm.displayTo, to);
    QCOMPARE(vm.carts.size(), rows);
    if (p[0] == "year") QCOMPARE(vm.type, QStringLiteral("all"));
    // Range and date filters clear any year, month or day left from before.
    if (p[0] == "range" || p[0] == "week") QVERIFY(!vm.year && !vm.month && vm.date.isEmpty());
  }

  void notesAndShippingStatus() {
    TestEnv env;
    const qint64 id = addSale(QStringLiteral("draft"));
    CartViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    // Both edits return the same success message, an unknown id returns cart_empty, and none of
    // them emits changed.
    QCOMPARE(vm.updateShipingStatus(id, QStringLiteral("shipping")).message, QStringLiteral("shipping_status_update_success"));
    QCOMPARE(vm.updateCartNote(id, QStringLiteral("Giao chiều")).message, QStringLiteral("shipping_status_update_success"));
    QCOMPARE(vm.updateCartNote(999, QStringLiteral("x")).message, QStringLiteral("cart_empty"));
    QCOMPARE(spy.count(), 0);
    const CartModel stored = *CartModel::find(id);
    QCOMPARE(*stored.shippingStatus, QStringLiteral("shipping"));
    QCOMPARE(*stored.note, QStringLiteral("Giao chiều"));

    // A write the database refuses is a failure with its reason; the stored values stay.
    Sql::exec("CREATE TRIGGER refuse_cart_edit BEFORE UPDATE ON pos_carts BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    // Both refused calls run while the initializer list is built; each gives status false and a
    // message starting with "Có lỗi xảy ra: " followed by the database's own error text.
    for (const NotifyBack& refused : {vm.updateShipingStatus(id, QStringLiteral("delivered")),
                                      vm.updateCartNote(id, QStringLiteral("Giao sáng"))}) {
      QVERIFY(!refused.status);
      QVERIFY2(refused.message.startsWith(QStringLiteral("Có lỗi xảy ra: ")) && refused.message.contains("disk says no"),
               qPrintable(refused.message));
    }
    const CartModel kept = *CartModel::find(id);
    QCOMPARE(*kept.shippingStatus, QStringLiteral("shipping"));
    QCOMPARE(*kept.note, QStringLiteral("Giao chiều"));
    Sql::exec("DROP TRIGGER refuse_cart_edit");

    // With the tables gone the query itself fails, which is still reported with that prefix.
    Sql::exec("DROP TABLE pos_cart_items");
    Sql::exec("DROP TABLE pos_carts");
    QVERIFY(vm.updateCartNote(id, QStringLiteral("x")).message.startsWith(QStringLiteral("Có lỗi xảy ra: ")));
  }

  void returns() {
    TestEnv env;
    Sql::insert("pos_products", {{"name", "Ốp"}, {"sku", "OP"}});
    Sql::insert("pos_product_variants", {{"product_id", 1}, {"name", "Đen"}, {"price_in", 60}, {"price", 100}});
    Sql::insert("pos_inventory_movements", {{"product_id", 1}, {"variant_id", 1}, {"quantity", 5}});
    const auto stock = [] { return Sql::scalar("SELECT quantity FROM pos_inventory_movements").toInt(); };
    // This sale has two lines: a product line of quantity 2 tied to variant 1, and a quick line of
    // quantity 3 with no product.
    const qint64 paid = Sql::insert("pos_carts", {{"user_id", 1}, {"quantity", 2}, {"status", "paid"}});
    Sql::insert("pos_cart_items", {{"cart_id", paid}, {"name", "Ốp"}, {"quantity", 2}, {"product_id", 1}, {"variant_id", 1}});
    Sql::insert("pos_cart_items", {{"cart_id", paid}, {"name", "Nhanh"}, {"quantity", 3}, {"type", "quick"}});
    const qint64 draft = addSale(QStringLiteral("draft"));

    GiveBackViewmodel vm;
    CartModel d = *CartModel::find(draft);
    // Only a paid sale can be returned; a draft is refused.
    QCOMPARE(vm.returnCart(d).message, QStringLiteral("cart_cannot_return"));

    // A failure between the stock change and the status change leaves both as they were.
    Sql::exec("CREATE TRIGGER no_return BEFORE UPDATE OF status ON pos_carts BEGIN SELECT RAISE(ABORT, 'boom'); END");
    CartModel p = *CartModel::find(paid);
    // The trigger fires only on the status update, yet the stock stays 5: the stock change is
    // undone with it, and the caller's copy still says paid.
    QCOMPARE(vm.returnCart(p).message, QStringLiteral("return_error"));
    QCOMPARE(stock(), 5);
    QCOMPARE(*CartModel::find(paid)->status, QStringLiteral("paid"));
    QCOMPARE(*p.status, QStringLiteral("paid"));
    Sql::exec("DROP TRIGGER no_return");

    // The stale copy still says paid in memory, but returning it after p was returned is refused,
    // so the check is made against the stored status.
    CartModel stale = p;  // a second screen's copy of the same sale
    QCOMPARE(vm.returnCart(p).message, QStringLiteral("return_success"));
    QCOMPARE(*p.status, QStringLiteral("returned"));
    // 5 + 2 from the product line = 7; the quick line's 3 is not added.
    QCOMPARE(stock(), 7);  // the quick line gives nothing back
    QCOMPARE(vm.returnCart(p).message, QStringLiteral("cart_cannot_return"));
    QCOMPARE(vm.returnCart(stale).message, QStringLiteral("cart_cannot_return"));
    QCOMPARE(stock(), 7);
    QCOMPARE(*CartModel::find(paid)->status, QStringLiteral("returned"));
  }

  // The local delete happens in every row; only the message tells whether the server call was
  // skipped, refused or accepted.
  void deleteMultiple_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("offline") << false << true << 200 << "delete_success";
    QTest::newRow("online, no token") << true << false << 200 << "delete_success_but_sys_error";
    QTest::newRow("online, accepted") << true << true << 200 << "delete_success";
    QTest::newRow("online, refused") << true << true << 500 << "delete_success_but_sys_error";
  }
  void deleteMultiple() {
    QFETCH(bool, online);
    QFETCH(bool, token);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/cart/bulk-action"), status, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token) storeToken();
    Sql::insert("pos_products", {{"name", "Ốp"}, {"sku", "OP"}});
    Sql::insert("pos_product_variants", {{"product_id", 1}, {"name", "Đen"}, {"price_in", 60}, {"price", 100}});
    Sql::insert("pos_inventory_movements", {{"product_id", 1}, {"variant_id", 1}, {"quantity", 5}});
    const qint64 a = addSale(QStringLiteral("paid"));
    const qint64 b = addSale(QStringLiteral("paid"));
    addSale(QStringLiteral("paid"));
    CartViewModel vm;
    // The two local ids are deleted locally, and server id 70 is what is sent; addSale lines carry
    // no product, so the stock stays 5.
    QCOMPARE(awaitFuture(vm.deleteMultiple(online, {a, b}, {70})).message, message);
    QCOMPARE(count("pos_carts"), 1);
    QCOMPARE(count("pos_cart_items"), 1);
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_inventory_movements").toInt(), 5);
    if (online && token) {
      const FakeServer::Request seen = server.lastRequest();
      QCOMPARE(seen.method, QStringLiteral("POST"));
      QCOMPARE(seen.path, QStringLiteral("/api/cart/bulk-action"));
      QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
      // The body carries only the server ids, never the local ones.
      QCOMPARE(seen.body, QByteArray(R"({"ids":[70],"action":"delete"})"));
    } else {
      QVERIFY(server.requests().isEmpty());
    }
  }

  void deleteErrorKeepsWhatWasDone() {
    TestEnv env;
    const qint64 a = addSale(QStringLiteral("paid"));
    const qint64 b = addSale(QStringLiteral("paid"));
    // Only b's delete is refused, so a is gone with its line, b keeps its line, and the error
    // comes back as delete_error with catchError set.
    Sql::exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON pos_carts WHEN old.id = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'locked'); END").arg(b));
    CartViewModel vm;
    const NotifyBack r = awaitFuture(vm.deleteMultiple(false, {a, b}, {}));
    QCOMPARE(r.message, QStringLiteral("delete_error"));
    QVERIFY(r.catchError.startsWith(QStringLiteral("Có lỗi xảy ra: ")));
    QCOMPARE(count("pos_carts"), 1);
    QCOMPARE(count("pos_cart_items"), 1);  // the refused sale keeps its line
  }

  void lineSearchPagesByHundred() {
    TestEnv env;
    const qint64 c = addSale(QStringLiteral("paid"), QStringLiteral("Sạc"));
    // 101 lines in all: one "Sạc" and 100 "Ốp lưng".
    for (int i = 0; i < 100; ++i) Sql::insert("pos_cart_items", {{"cart_id", c}, {"name", "Ốp lưng"}, {"quantity", 1}});
    CartItemViewModel vm;
    awaitFuture(vm.loadDatas(QStringLiteral("Ốp")));
    QCOMPARE(vm.items.size(), 100);
    // The keyword fills exactly one page of 100, so hasMore is true until the empty second page
    // ends it.
    QVERIFY(vm.hasMore);
    awaitFuture(vm.loadMore());
    QVERIFY(!vm.hasMore);
    QCOMPARE(vm.items.size(), 100);
    awaitFuture(vm.loadDatas(QString()));
    QCOMPARE(vm.items.size(), 100);
    awaitFuture(vm.loadMore());
    // Without a keyword, the second page brings the 101st line and page becomes 2.
    QCOMPARE(vm.items.size(), 101);
    QCOMPARE(vm.page, 2);
  }

  // The line search reads on a worker: whatever order the answers come back in, the lines
  // shown are those of the newest request, and the view model stays busy until they are in.
  void lineSearchShowsOnlyTheNewestAnswer() {
    TestEnv env;
    // Each queued read keeps its work and promise, so the test decides when and in what order
    // answers come back; the index in pending is the request's order.
    struct Pending {
      std::function<QVariant(QSqlDatabase&)> work;
      std::shared_ptr<QPromise<NotifyBack>> promise;
    };
    QList<Pending> pending;
    CartItemViewModel vm;
    vm.setReader([&pending](std::function<QVariant(QSqlDatabase&)> work) {
      auto promise = std::make_shared<QPromise<NotifyBack>>();
      promise->start();
      pending.append({std::move(work), promise});
      return promise->future();
    });
    const auto lines = [](const QString& name, int n) {
      QList<CartItemModel> list;
      // Lines are built with ids n down to 1, all in cart 1.
      for (int i = n; i > 0; --i) list << CartItemModel({.cartId = 1, .name = name, .id = i});
      return QVariant::fromValue(list);
    };
    const auto answer = [&pending](int request, const QVariant& data) {
      // Finishing the promise and processing events twice lets the future's queued deliveries
      // reach the view model before the checks.
      pending[request].promise->addResult(NotifyBack::ok(QStringLiteral("success"), data));
      pending[request].promise->finish();
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
    };
    const auto names = [&vm] {
      QSet<QString> shown;
      for (const CartItemModel& line : vm.items) shown << line.name;
      return shown;
    };

    // The newer keyword answers last: the older answer before it changes nothing.
    vm.loadDatas(QStringLiteral("sạc"));
    vm.loadDatas(QStringLiteral("ốp"));
    QCOMPARE(vm.keyword, QStringLiteral("ốp"));
    // Request 0 is older than request 1, so its answer changes nothing and the model stays busy.
    answer(0, lines("Sạc nhanh", 3));
    QVERIFY(vm.items.isEmpty());
    QVERIFY(vm.isLoading());
    answer(1, lines("Ốp lưng", CartItemModel::kPageSize));
    QCOMPARE(names(), QSet<QString>{"Ốp lưng"});
    QVERIFY(!vm.isLoading());

    // The older keyword answers last: its late answer never replaces the newer one.
    vm.loadDatas(QStringLiteral("tai"));
    vm.loadDatas(QStringLiteral("loa"));
    // Two lines are less than a page, so hasMore ends false.
    answer(3, lines("Loa kéo", 2));
    QCOMPARE(names(), QSet<QString>{"Loa kéo"});
    QVERIFY(!vm.isLoading());
    QVERIFY(!vm.hasMore);
    answer(2, lines("Tai nghe", 5));
    QCOMPARE(names(), QSet<QString>{"Loa kéo"});
    QCOMPARE(vm.items.size(), 2);

    // A further page of a search that a new keyword replaced is dropped too.
    vm.loadDatas(QStringLiteral("ốp"));
    // Request 4 is the first page of "ốp", loadMore makes request 5, and the "cáp" load makes
    // request 6.
    answer(4, lines("Ốp lưng", CartItemModel::kPageSize));
    vm.loadMore();
    vm.loadDatas(QStringLiteral("cáp"));
    // Page two of the replaced search is dropped, and the model stays busy until request 6
    // answers.
    answer(5, lines("Ốp lưng cũ", CartItemModel::kPageSize));
    QCOMPARE(names(), QSet<QString>{"Ốp lưng"});
    QVERIFY(vm.isLoading());
    answer(6, lines("Cáp sạc", 1));
    QCOMPARE(names(), QSet<QString>{"Cáp sạc"});
    // The new keyword restarts paging at 1.
    QCOMPARE(vm.page, 1);
    QVERIFY(!vm.isLoading());

    // A read that a newer request overtook before it began does not read at all.
    QSqlDatabase none;
    // Request 5's work, run only now, sees it was overtaken and returns an invalid QVariant
    // without touching the database handle.
    QVERIFY(!pending[5].work(none).isValid());
  }
};

POS_TEST(CartViewModelTest)
#include "cart_view_model_test.moc"
