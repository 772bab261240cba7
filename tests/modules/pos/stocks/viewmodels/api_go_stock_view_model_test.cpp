/*
 * Runs stocks::AddViewModel and ApiGoStockViewModel against the TestEnv database and a FakeServer,
 * then checks the NotifyBack results, the requests the server recorded, and the rows in
 * pos_inventory_movements. The helpers at the top store a login token, build StockItemModel lines,
 * and insert products and variants with optional backend ids. A test that talks to the server
 * first points pos_api_base_url at the fake server. It then stores a token, unless the test is
 * about a missing one, and only then builds the view model. Every asynchronous call is resolved
 * with awaitFuture before its result is compared.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/async.h"
#include "config/json.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/services/inventory_service.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "modules/pos/stocks/viewmodels/api_go_stock_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Saving a stock entry and the stock's exchange with the POS back-end: upload, download
// with its variant matching, bulk delete.
class ApiGoStockViewModelTest : public QObject {
  Q_OBJECT

  static void storeToken() {
    // The upload, download and delete tests all need this token record. withoutTokenNothingIsSent
    // leaves it out, and then no request reaches the server.
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }
  // If backend is left empty, productIdBackend has no value, and the upload sends that item with
  // product_id null (the third line in uploadStatuses).
  static StockItemModel line(qint64 productId, qint64 variantId, int quantity, std::optional<qint64> backend = {}) {
    return StockItemModel{.productId = productId, .variantId = variantId, .productIdBackend = backend, .quantity = quantity};
  }
  // Returns one scalar, so it only suits a product/variant pair with a single row.
  // downloadAdoptsTheShopsOwnRow reads its pairs with group_concat for that reason.
  static int quantityOf(qint64 productId, qint64 variantId) {
    return Sql::scalar("SELECT quantity FROM pos_inventory_movements WHERE product_id = ? AND variant_id = ?",
                       {productId, variantId})
        .toInt();
  }
  static int stockRows() { return Sql::scalar("SELECT count(*) FROM pos_inventory_movements").toInt(); }
  // idBackend is a QVariant so that a null QVariant can store NULL in id_backend, as the
  // one-variant product in the download tests needs.
  static qint64 product(const QVariant& idBackend) {
    return Sql::insert("pos_products", {{"name", "P"}, {"sku", "S"}, {"id_backend", idBackend}});
  }
  static qint64 variant(qint64 productId, const QVariant& idBackend) {
    return Sql::insert("pos_product_variants",
                       {{"product_id", productId}, {"id_backend", idBackend}, {"price_in", 1}, {"price", 2}});
  }

 private Q_SLOTS:
  // The calls run in this order: empty input, adding twice, an edit, then an entry that a trigger
  // refuses part of. Each step depends on the quantities the previous one left.
  void saveAddsOrSetsAllLinesOrNone() {
    TestEnv env;
    stocks::AddViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    // The first flag chooses edit ("update_success") over add, and the second flag also sends the
    // lines to the server. Both are false here, so no server is needed.
    const NotifyBack empty = awaitFuture(vm.saveStockItems({}, false, false));
    QCOMPARE(empty.message, QStringLiteral("empty"));
    QVERIFY(!empty.status);
    QVERIFY(!vm.isLoading());
    QCOMPARE(stockRows(), 0);

    QCOMPARE(awaitFuture(vm.saveStockItems({line(1, 1, 5), line(1, 2, 0)}, false, false)).message,
             QStringLiteral("create_success"));
    QCOMPARE(awaitFuture(vm.saveStockItems({line(1, 1, 3)}, false, false)).message, QStringLiteral("create_success"));
    // In add mode the second entry adds to the existing row: 5 + 3 = 8.
    QCOMPARE(quantityOf(1, 1), 8);
    QCOMPARE(quantityOf(1, 2), 0);  // a line of 0 still gets its row
    // In edit mode the given quantity replaces the stored one: the 8 becomes 2, and the 0 becomes
    // 7.
    QCOMPARE(awaitFuture(vm.saveStockItems({line(1, 1, 2), line(1, 2, 7)}, true, false)).message,
             QStringLiteral("update_success"));
    QCOMPARE(quantityOf(1, 1), 2);
    QCOMPARE(quantityOf(1, 2), 7);
    // Neither mode writes to pos_inventory_logs.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_inventory_logs").toInt(), 0);

    // A line that cannot be written leaves every line of the entry as it was.
    Sql::exec("CREATE TRIGGER refuse BEFORE INSERT ON pos_inventory_movements WHEN NEW.variant_id = 9 "
              "BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger aborts only the variant 9 insert. The (1, 1) row still reads 2 rather than 2 + 4
    // = 6, so the lines of this entry were undone together.
    const NotifyBack failed = awaitFuture(vm.saveStockItems({line(1, 1, 4), line(1, 9, 1)}, false, false));
    QVERIFY(!failed.status);
    QVERIFY(failed.message.startsWith(QStringLiteral("Lỗi: ")));
    QCOMPARE(quantityOf(1, 1), 2);
    QVERIFY(!vm.isLoading());
    // changed fires around each save, so the five saves above give at least two signals.
    QVERIFY(spy.count() >= 2);
  }

  // Each row gives the server's status and body, and whether the upload should succeed with which
  // message. Any 2xx with a "data" value succeeds. Otherwise a text "message" is passed through,
  // and a missing one gives "API error". A body that is not JSON, or a "message" that is not text,
  // gets a message of its own.
  void uploadStatuses_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::newRow("200") << 200 << QByteArray(R"({"data": [1]})") << true << "Lưu Stock thành công";
    QTest::newRow("201") << 201 << QByteArray(R"({"data": {"n": 2}})") << true << "Lưu Stock thành công";
    QTest::newRow("422 with message") << 422 << QByteArray(R"({"message": "Sai dữ liệu"})") << false << "Sai dữ liệu";
    QTest::newRow("500 without message") << 500 << QByteArray("{}") << false << "API error";
    QTest::newRow("500 not json") << 500 << QByteArray("<html>") << false << "answer of status 500 is not JSON";
    QTest::newRow("message not text") << 422 << QByteArray(R"({"message": 5})") << false
                                      << "answer \"message\" is not text: 5";
  }
  // Each row is checked twice: once with apiGoSave called directly, and once through an entry
  // saved with the upload flag set.
  void uploadStatuses() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    server.reply(QStringLiteral("/api/inventory/store"), status, body);

    ApiGoStockViewModel api;
    // Two variants of product 1 both carry backend id 9, and the third line has none. The second
    // argument, true, becomes "isEdit":true in the body.
    const NotifyBack direct = awaitFuture(api.apiGoSave({line(1, 1, 3, 9), line(1, 2, 4, 9), line(2, 3, 1)}, true));
    QCOMPARE(direct.status, ok);
    QCOMPARE(direct.message, message);
    const FakeServer::Request seen = server.lastRequest();
    QCOMPARE(seen.method, QStringLiteral("POST"));
    QCOMPARE(seen.path, QStringLiteral("/api/inventory/store"));
    // The bearer value is the access_token that storeToken wrote.
    QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
    // The variant is not sent: two variants of one product are two items of the product.
    QCOMPARE(seen.body, QByteArray(R"({"items":[{"product_id":9,"quantity":3,"type":"import"},)"
                                   R"({"product_id":9,"quantity":4,"type":"import"},)"
                                   R"({"product_id":null,"quantity":1,"type":"import"}],"isEdit":true})"));

    // Through the entry: the local stock is written whatever the server says, so the save
    // succeeds (the entry closes and cannot book the lines twice); a refusal is the detail.
    stocks::AddViewModel vm;
    const NotifyBack saved = awaitFuture(vm.saveStockItems({line(1, 1, 3, 9)}, false, true));
    QVERIFY(saved.status);
    QCOMPARE(saved.message, ok ? QStringLiteral("create_success") : QStringLiteral("save_success_but_sys_error"));
    // On a refusal the server's message moves into catchError, while message reports the local
    // save.
    QCOMPARE(saved.catchError, ok ? QString() : message);
    QCOMPARE(quantityOf(1, 1), 3);
    QVERIFY(!vm.isLoading());
    QCOMPARE(JsonUtil::parse(server.lastRequest().body)["isEdit"].get<bool>(), false);
  }

  // No token is stored. The entry still books its 6 locally, and the download and the delete both
  // stop with the expired-token message before any request is made.
  void withoutTokenNothingIsSent() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    const QString expired = QStringLiteral("Token expired, please login again!");
    stocks::AddViewModel vm;
    const NotifyBack saved = awaitFuture(vm.saveStockItems({line(1, 1, 6)}, false, true));
    QCOMPARE(saved.message, QStringLiteral("save_success_but_sys_error"));
    QCOMPARE(saved.catchError, expired);
    QCOMPARE(quantityOf(1, 1), 6);
    ApiGoStockViewModel api;
    QSignalSpy spy(&api, &ViewModel::changed);
    QCOMPARE(awaitFuture(api.sysDowload()).message, expired);
    QCOMPARE(awaitFuture(api.deleteIds({1})).message, expired);
    QCOMPARE(spy.count(), 4);  // before and after each call
    QVERIFY(server.requests().isEmpty());
  }

  // Product 100 has variants with backend ids 501 and 502, product 200 has one variant without a
  // backend id, and product 300 has none. The server rows are matched by product_id plus
  // variant_id_backend, never by their own variant_id. Row 1 finds 502, and row 2, whose
  // variant_id_backend is null, takes product 200's only variant. Row 3 (999), row 4 (product 404)
  // and row 5 (product 300, no variants) find nothing.
  void downloadMatchesLocalVariants() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    const qint64 twoVariants = product(100);
    variant(twoVariants, 501);
    const qint64 v502 = variant(twoVariants, 502);
    const qint64 oneVariant = product(200);
    const qint64 only = variant(oneVariant, QVariant());
    product(300);  // no variant at all
    auto answer = [](int first, int second) {
      Json rows = Json::array();
      rows.push_back({{"id", 1}, {"product_id", 100}, {"variant_id", 7}, {"variant_id_backend", 502}, {"quantity", first}});
      rows.push_back({{"id", 2}, {"product_id", 200}, {"variant_id", 8}, {"variant_id_backend", nullptr}, {"quantity", second}});
      rows.push_back({{"id", 3}, {"product_id", 100}, {"variant_id", 9}, {"variant_id_backend", 999}, {"quantity", 1}});
      rows.push_back({{"id", 4}, {"product_id", 404}, {"variant_id", 9}, {"variant_id_backend", 1}, {"quantity", 1}});
      rows.push_back({{"id", 5}, {"product_id", 300}, {"variant_id", 9}, {"variant_id_backend", 1}, {"quantity", 1}});
      return QByteArray::fromStdString(Json{{"data", rows}}.dump());
    };
    server.reply(QStringLiteral("/api/inventory"), 200, answer(5, 6));

    // Each unmatched row logs one debug line. ignoreMessage expects those three lines and keeps
    // them out of the test output.
    QTest::ignoreMessage(QtDebugMsg, "⚠️ Không tìm thấy biến thể cục bộ cho ID Backend: 999 (sản phẩm 100)");
    QTest::ignoreMessage(QtDebugMsg, "⚠️ Không tìm thấy sản phẩm cục bộ cho ID Backend: 404");
    QTest::ignoreMessage(QtDebugMsg, "⚠️ Không tìm thấy biến thể cục bộ cho ID Backend: 1 (sản phẩm 300)");
    ApiGoStockViewModel api;
    const NotifyBack result = awaitFuture(api.sysDowload());
    QCOMPARE(result.message, QStringLiteral("sys_success"));
    // The result carries all five rows received, not just the two stored.
    QCOMPARE(result.data.toList().size(), 5);
    const FakeServer::Request seen = server.lastRequest();
    QCOMPARE(seen.method, QStringLiteral("GET"));
    QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    // Only rows 1 and 2 are stored. The stored rows keep the server's row id and its product and
    // variant backend ids.
    QCOMPARE(stockRows(), 2);
    QCOMPARE(quantityOf(twoVariants, v502), 5);
    QCOMPARE(quantityOf(oneVariant, only), 6);
    const auto stored = Sql::selectOne("SELECT * FROM pos_inventory_movements WHERE id_backend = 1");
    QCOMPARE(stored->value("product_id_backend").toInt(), 100);
    QCOMPARE(stored->value("variant_id_backend").toInt(), 502);

    // The same rows again update in place.
    server.reply(QStringLiteral("/api/inventory"), 200, answer(9, 10));
    // The repeated rows are found again by their server ids: still 2 rows, now holding 9 and 10.
    QCOMPARE(awaitFuture(api.sysDowload()).message, QStringLiteral("sys_success"));
    QCOMPARE(stockRows(), 2);
    QCOMPARE(quantityOf(twoVariants, v502), 9);
    QCOMPARE(quantityOf(oneVariant, only), 10);
  }

  // The shop's own row (booked by a stock entry before the server knew it) and the
  // server's copy of it stay one row: the download gives it the server's id and level.
  // A row that already carries another server id is not taken.
  void downloadAdoptsTheShopsOwnRow() {
    TestEnv env;
    const qint64 p = product(100);
    const qint64 v = variant(p, 502);
    const qint64 other = variant(p, 503);
    stocks::AddViewModel vm;
    // The entry books both variants locally, and neither row has a server id yet.
    QVERIFY(awaitFuture(vm.saveStockItems({line(p, v, 15), line(p, other, 4)}, false, false)).status);
    // With server id 8, the row of variant 503 can no longer be adopted by server row 901.
    Sql::exec("UPDATE pos_inventory_movements SET id_backend = 8 WHERE variant_id = ?", {other});
    const Json rows = Json::array({{{"id", 900}, {"product_id", 100}, {"variant_id_backend", 502}, {"quantity", 15}},
                                   {{"id", 901}, {"product_id", 100}, {"variant_id_backend", 503}, {"quantity", 1}}});
    // saveIntoBackend is called here with the parsed rows themselves, so no server is involved.
    QVERIFY(vm.saveIntoBackend(rows).status);
    QVERIFY(vm.saveIntoBackend(rows).status);  // a second download finds the same rows
    // Lists every row of a variant as id_backend:quantity in insertion order, so duplicate rows
    // would show.
    const auto rowsOf = [](qint64 variantId) {
      return Sql::scalar("SELECT group_concat(id_backend || ':' || quantity) FROM (SELECT * FROM "
                         "pos_inventory_movements WHERE variant_id = ? ORDER BY id)",
                         {variantId})
          .toString();
    };
    // A single row: the local 15 took server id 900, and a second row was not added.
    QCOMPARE(rowsOf(v), QStringLiteral("900:15"));
    // The row with id 8 keeps its 4, and row 901 arrives as a new row of 1.
    QCOMPARE(rowsOf(other), QStringLiteral("8:4,901:1"));
    // 15 + 4 + 1 = 20 over the three rows.
    QCOMPARE(InventoryMovementModel::getTotalStats()["total_quantity"].toLongLong(), 20);
    // Taking 3 from the adopted row leaves 20 − 3 = 17, so the adopted row is the one the stock
    // operations use.
    InventoryService::decreaseStock({{.productId = p, .variantId = v, .quantity = 3}}, 0);
    QCOMPARE(InventoryMovementModel::getTotalStats()["total_quantity"].toLongLong(), 17);
  }

  void downloadFailuresStoreNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("500") << 500 << QByteArray(R"({"data": []})") << "sys_error";
    // Any copy or conversion of such a value would recurse once per level.
    QTest::newRow("nested 44000 levels") << 200
                                         << QByteArray("{\"data\": ") + QByteArray(44000, '[') + QByteArray(44000, ']') + "}"
                                         << "answer is not JSON";
    QTest::newRow("data not a list") << 200 << QByteArray(R"({"data": {"id": 1}})") << "\"data\" is not a list";
  }
  // Product 200 has a variant, so a row that got past the checks would have something to match.
  // Each case must still store nothing.
  void downloadFailuresStoreNothing() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    variant(product(200), QVariant());
    server.reply(QStringLiteral("/api/inventory"), status, body);
    ApiGoStockViewModel api;
    const NotifyBack result = awaitFuture(api.sysDowload());
    QVERIFY(!result.status);
    QCOMPARE(result.message, message);
    QCOMPARE(stockRows(), 0);
  }

  // A row that cannot be stored is skipped and counted; every other row is stored, and
  // no number is ever stored wrapped (2^64-1 as -1, 1e300 as INT64_MIN).
  void downloadSkipsRowsThatCannotBeStored() {
    // Of the nine rows, only id 1 (matched to 700) and id 7 (matched to 701) are stored. Ids 2 to
    // 4 have a fractional, a 1e300 or a 2^64−1 quantity. The next two rows have an id of 2^64−1 or
    // 1e300, and id 5 has a product_id of 2^64−1. Id 6 carries the 13 that this trigger refuses.
    // That is 7 skipped rows.
    TestEnv env;
    const qint64 p = product(200);
    const qint64 v = variant(p, 700);
    const qint64 p2 = product(201);
    const qint64 v2 = variant(p2, 701);
    Sql::exec("CREATE TRIGGER refuse_13 BEFORE INSERT ON pos_inventory_movements WHEN NEW.quantity = 13 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QByteArray body = R"([
      {"id": 1, "product_id": 200, "variant_id_backend": 700, "quantity": 4},
      {"id": 2, "product_id": 200, "quantity": 2.5},
      {"id": 3, "product_id": 200, "quantity": 1e300},
      {"id": 4, "product_id": 200, "quantity": 18446744073709551615},
      {"id": 18446744073709551615, "product_id": 200, "quantity": 1},
      {"id": 1e300, "product_id": 200, "quantity": 1},
      {"id": 5, "product_id": 18446744073709551615, "quantity": 1},
      {"id": 6, "product_id": 201, "quantity": 13},
      {"id": 7, "product_id": 201, "variant_id_backend": 701, "quantity": 8}
    ])";
    stocks::AddViewModel vm;
    // The body is a bare list, so it is passed straight to saveIntoBackend without a "data"
    // wrapper.
    const NotifyBack result = vm.saveIntoBackend(JsonUtil::parse(body));
    QVERIFY(result.status);
    QCOMPARE(result.message, QStringLiteral("save success"));
    QCOMPARE(result.data.toMap(), (QVariantMap{{"stored", 2}, {"skipped", 7}}));
    QCOMPARE(stockRows(), 2);
    QCOMPARE(quantityOf(p, v), 4);
    QCOMPARE(quantityOf(p2, v2), 8);
    // Only server ids 1 and 7 reach the table, so no out-of-range number was stored as some other
    // value.
    QCOMPARE(Sql::scalar("SELECT group_concat(id_backend) FROM pos_inventory_movements ORDER BY id").toString(),
             QStringLiteral("1,7"));
  }

  // The delete request goes out with the ids and the delete action, and the server's 404 comes
  // back as "Error".
  void deleteAndBulkUpload() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    server.reply(QStringLiteral("/api/stock/bulk-action"), 404, "{}");
    ApiGoStockViewModel api;
    QCOMPARE(awaitFuture(api.deleteIds({3, 4})).message, QStringLiteral("Error"));
    QCOMPARE(server.lastRequest().path, QStringLiteral("/api/stock/bulk-action"));
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"ids":[3,4],"action":"delete"})"));

    // The stock list's bulk upload sends nothing and says so instead of claiming success.
    server.clearRequests();
    stocks::AddViewModel vm;
    // uploadToServe returns directly rather than a future.
    const NotifyBack upload = vm.uploadToServe();
    QVERIFY(!upload.status);
    QCOMPARE(upload.message, QStringLiteral("upload_not_available"));
    QVERIFY(server.requests().isEmpty());
  }

  // closedPort gives a port that nothing listens on, so each request fails to connect rather than
  // getting a status.
  void unreachableServer() {
    TestEnv env;
    env.setInstallSettings({{"pos_api_base_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())}});
    storeToken();
    ApiGoStockViewModel api;
    const NotifyBack removed = awaitFuture(api.deleteIds({1}));
    // A failed connection gives "Exception", with the error text in data.
    QCOMPARE(removed.message, QStringLiteral("Exception"));
    QVERIFY(!removed.data.toString().isEmpty());
    const NotifyBack downloaded = awaitFuture(api.sysDowload());
    QVERIFY(!downloaded.status);
    QVERIFY(!downloaded.message.isEmpty());
  }
};

// The generated moc file is included after the class because the Q_OBJECT class is defined in this
// .cpp.
POS_TEST(ApiGoStockViewModelTest)
#include "api_go_stock_view_model_test.moc"
