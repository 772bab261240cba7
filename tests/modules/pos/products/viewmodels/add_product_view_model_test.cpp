/*
 * Tests of the add-product view model and of its upload call. Each test opens a TestEnv. The
 * upload tests start a FakeServer that answers /api/product/store, point pos_api_base_url at it
 * and write a token under "token_pos". They then drive saveData or apiGo through awaitFuture and
 * check the SQL tables, the view model's flags and the request the server saw. The fourth argument
 * of saveData decides whether the save also uploads: false keeps it local, and true sends the
 * product, as the server checks in the upload tests show.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/products/viewmodels/add_product_view_model.h"
#include "modules/pos/products/viewmodels/api_go_product_view_model.h"
#include "support/fake_server.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The product form's view model: SKU check, the local save of a product with its
// variants and opening stock, and the upload with its date check.
class AddProductViewModelTest : public QObject {
  Q_OBJECT

  static void storeToken() {
    // The access_token value comes back as "Bearer tok" in the Authorization header that the
    // upload tests check.
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }
  // Returns the first column of the first row as an int, so it also reads single values such as a
  // quantity, not only counts.
  static int count(const QString& sql, const QVariantList& args = {}) { return Sql::scalar(sql, args).toInt(); }
  // Builds one form row. priceOut is always twice priceIn, so a priceIn of 10 gives 20. The tests
  // pass an empty id or id 0 for a row that is not stored yet, and an empty stock means the row
  // brings no opening stock.
  static QVariantMap row(const QVariant& id, const QString& name, double priceIn, const QVariant& stock) {
    return {{"id", id}, {"name", name}, {"priceIn", priceIn}, {"priceOut", priceIn * 2}, {"stockQuantity", stock}};
  }
  // The saved product, with its variants and ids, travels back inside NotifyBack.data.
  static ProductModel savedProduct(const NotifyBack& result) { return result.data.value<ProductModel>(); }

 private Q_SLOTS:
  void newAndEditedVariants() {
    TestEnv env;
    FakeServer server;
    // The server id 900 and the updated_at in this answer are what the last checks of this test
    // expect on the product row.
    server.reply(QStringLiteral("/api/product/store"), 200,
                 R"({"data":{"id":900,"updated_at":"2024-05-01 10:00:00"}})");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    // A second product with one variant, whose id is later put in the removed list to show that an
    // edit touches only its own product's variants.
    ProductModel other(QStringLiteral("Khác"), QStringLiteral("OTHER"));
    ProductModel::save(other);
    ProductVariantModel foreign;
    foreign.productId = *other.id;
    ProductVariantModel::save(foreign);

    AddProductViewModel vm;
    // A local-only save of a new product: black is new with stock 5, and white is new with no
    // stock, so white gets neither a stock row nor a history row.
    const NotifyBack first = awaitFuture(vm.saveData(ProductModel(QStringLiteral("Ốp lưng"), QStringLiteral("OP1")),
                                                     {row({}, "Đen", 10, 5), row(0, "Trắng", 12, {})}, {}, false));
    QCOMPARE(first.message, QStringLiteral("save_success"));
    QVERIFY(first.status);
    QVERIFY(!vm.isLoading());
    QVERIFY(vm.isSaved);
    ProductModel product = savedProduct(first);
    QCOMPARE(product.variants.size(), 2);
    // The variants come back in the order of the rows given, so index 0 is black and index 1 is
    // white.
    const qint64 black = *product.variants[0].id;
    const qint64 white = *product.variants[1].id;
    // Only the new variant with stock gets a stock row and an "in" history row.
    QCOMPARE(count("SELECT count(*) FROM pos_inventory_movements"), 1);
    QCOMPARE(count("SELECT quantity FROM pos_inventory_movements WHERE variant_id = ?", {black}), 5);
    QCOMPARE(Sql::selectOne("SELECT quantity, quantity_old, quantity_new, type FROM pos_inventory_logs"),
             (std::optional<QVariantMap>{{{"quantity", 5}, {"quantity_old", 0}, {"quantity_new", 5}, {"type", "in"}}}));

    // The full download gave the black variant its server ids.
    Sql::exec("UPDATE pos_product_variants SET id_backend = 77, product_id_backend = 9 WHERE id = ?", {black});

    // Edit online: the black row changes and brings a stock figure (ignored for a stored
    // variant), the white row goes, a new blue row with stock comes; the id of another
    // product's variant in the removed list deletes nothing.
    const NotifyBack second = awaitFuture(vm.saveData(product, {row(black, "Đen mờ", 11, 3), row(0, "Xanh", 13, 2)},
                                                      {white, *foreign.id}, true));
    QCOMPARE(second.message, QStringLiteral("save_success"));
    // Two products, the other one and this one: the edit updated this product and created no new
    // one.
    QCOMPARE(count("SELECT count(*) FROM pos_products"), 2);
    // Black is kept, white is removed and blue is added, which leaves two variants.
    QCOMPARE(count("SELECT count(*) FROM pos_product_variants WHERE product_id = ?", {*product.id}), 2);
    QCOMPARE(count("SELECT count(*) FROM pos_product_variants WHERE id = ?", {*foreign.id}), 1);
    // Black's stock stays 5 although its row brought 3.
    QCOMPARE(count("SELECT quantity FROM pos_inventory_movements WHERE variant_id = ?", {black}), 5);
    // The first save's log plus one "in" log for blue's opening stock of 2.
    QCOMPARE(count("SELECT count(*) FROM pos_inventory_logs"), 2);
    const ProductVariantModel edited = *ProductVariantModel::find(black);
    QCOMPARE(*edited.name, QStringLiteral("Đen mờ"));
    // The server ids set above survive the local edit of the variant.
    QCOMPARE(*edited.idBackend, 77);
    QCOMPARE(*edited.productIdBackend, 9);

    // The upload names the stored server variant, so the server updates it.
    const Json sent = JsonUtil::parse(server.lastRequest().body);
    QVERIFY(sent["variants"][0]["id"] == Json(77));
    // The new blue variant has no server id yet, so it goes up with a null id.
    QVERIFY(sent["variants"][1]["id"].is_null());
    // The accepted upload marks the product and hands back its server id.
    QCOMPARE(savedProduct(second).idBackend.value_or(0), 900);
    // The product's updated_at is taken from the server answer, not from the device.
    QCOMPARE(Sql::selectOne("SELECT id_backend, synced, updated_at FROM pos_products WHERE id = ?", {*product.id}),
             (std::optional<QVariantMap>{{{"id_backend", 900}, {"synced", 1}, {"updated_at", "2024-05-01 10:00:00"}}}));
  }

  void skuTakenWritesNothing() {
    TestEnv env;
    ProductModel stored(QStringLiteral("Cáp"), QStringLiteral("CAP1"));
    ProductModel::save(stored);
    AddProductViewModel vm;
    // True means taken; the blanks around " CAP1 " are ignored, so it matches the stored CAP1.
    QVERIFY(vm.checkSkuRealtime(QStringLiteral(" CAP1 ")));
    // Passing the product's own id leaves it out of the check, so its own SKU is not reported as
    // taken.
    QVERIFY(!vm.checkSkuRealtime(QStringLiteral("CAP1"), *stored.id));
    // An empty SKU is never reported as taken.
    QVERIFY(!vm.checkSkuRealtime(QString()));

    const NotifyBack taken = awaitFuture(vm.saveData(ProductModel(QStringLiteral("Cáp 2"), QStringLiteral("CAP1")),
                                                     {row({}, "A", 1, 4)}, {}, false));
    // "sku_exits" is the key the view model returns, spelled as it is.
    QCOMPARE(taken.message, QStringLiteral("sku_exits"));
    QVERIFY(!taken.status);
    QVERIFY(vm.skuExists);
    QVERIFY(!vm.isSaved);
    QVERIFY(!vm.isLoading());
    // The refused save wrote neither the product nor its variant.
    QCOMPARE(count("SELECT count(*) FROM pos_products"), 1);
    QCOMPARE(count("SELECT count(*) FROM pos_product_variants"), 0);

    // The product itself may keep its SKU.
    QCOMPARE(awaitFuture(vm.saveData(stored, {}, {}, false)).message, QStringLiteral("save_success"));
    // The successful save clears the skuExists flag set by the refused one.
    QVERIFY(!vm.skuExists);
  }

  // Another connection (a restore, an import) stores a product with the form's SKU while
  // the save waits for the write lock: the SKU rule is read after that commit, so the
  // save is refused and writes nothing.
  void skuStoredMeanwhileRefusesTheSave_data() {
    // Covers both cases: a new product, and a stored product whose SKU is changed.
    QTest::addColumn<bool>("editing");
    QTest::newRow("new product") << false;
    QTest::newRow("stored product given another SKU") << true;
  }
  void skuStoredMeanwhileRefusesTheSave() {
    QFETCH(bool, editing);
    TestEnv env;
    ProductModel product(QStringLiteral("Cáp"), QStringLiteral("OLD"));
    // In the editing case the product is first stored with OLD; the new case leaves it unsaved, so
    // before is 0 or 1.
    if (editing) ProductModel::save(product);
    product.sku = QStringLiteral("NEW");
    const int before = count("SELECT count(*) FROM pos_products");

    AddProductViewModel vm;
    // The worker's insert of a product with SKU NEW is the competing commit; its own result is
    // checked after the save returns.
    HeldWrite worker([] { Sql::insert("pos_products", {{"name", "Nhập"}, {"sku", "NEW"}}); });
    const NotifyBack result = awaitFuture(vm.saveData(product, {row({}, "A", 1, 4)}, {}, false));
    QVERIFY(worker.result().status);
    QCOMPARE(result.message, QStringLiteral("sku_exits"));
    QVERIFY(!result.status);
    QVERIFY(vm.skuExists);
    QVERIFY(!vm.isSaved);
    // Only the worker's row was added.
    QCOMPARE(count("SELECT count(*) FROM pos_products"), before + 1);
    QCOMPARE(count("SELECT count(*) FROM pos_products WHERE sku = 'NEW'"), 1);
    QCOMPARE(count("SELECT count(*) FROM pos_product_variants"), 0);
    QCOMPARE(count("SELECT count(*) FROM pos_inventory_movements"), 0);
    // The refused edit leaves the stored SKU as it was.
    if (editing) QCOMPARE(ProductModel::find(*product.id)->sku, QStringLiteral("OLD"));
  }

  // A step failing after the product row was written leaves nothing behind, and the form
  // stays a form that saves (busy and saved both off).
  void failingStepRollsBackAndClearsFlags() {
    TestEnv env;
    // Every insert into pos_inventory_logs aborts. Because the row carries stock 3, the save
    // reaches the log step after the product, variant and stock rows were written.
    Sql::exec("CREATE TRIGGER refuse_log BEFORE INSERT ON pos_inventory_logs "
              "BEGIN SELECT RAISE(ABORT, 'history refused'); END");
    AddProductViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    const NotifyBack result = awaitFuture(vm.saveData(ProductModel(QStringLiteral("Sạc"), QStringLiteral("S1")),
                                                      {row({}, "A", 1, 3)}, {}, false));
    QVERIFY(!result.status);
    QCOMPARE(result.message, QStringLiteral("save_error"));
    // catchError carries the database's error text.
    QVERIFY(result.catchError.contains(QStringLiteral("history refused")));
    QVERIFY(!vm.isLoading());
    QVERIFY(!vm.isSaved);
    // changed fires at least twice: once when busy turns on and once when it turns off.
    QVERIFY(spy.count() >= 2);
    // All four tables are empty, so the rows written before the failing step were rolled back too.
    for (const char* table : {"pos_products", "pos_product_variants", "pos_inventory_movements", "pos_inventory_logs"})
      QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0);
  }

  void uploadAnswers_data() {
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("apiGoMessage");
    QTest::addColumn<QString>("saveMessage");
    // "save" is what apiGo itself returns on an accepted upload. saveData reports "save_success"
    // only then, and otherwise it reports the failed message after still saving locally.
    const QString marked = QStringLiteral("save");
    const QString failed = QStringLiteral("save_success_but_sys_error");
    // A server id sent as the string "41" is accepted like a number.
    QTest::newRow("blank between date and time") << true << 200
        << QByteArray(R"({"data":{"id":"41","updated_at":"2024-05-01 10:00:00"}})") << marked << "save_success";
    // An ISO date with fractions and a zone is accepted as well as the blank-separated form.
    QTest::newRow("ISO with fraction and zone") << true << 200
        << QByteArray(R"({"data":{"id":41,"updated_at":"2024-05-01T10:00:00.000000Z"}})") << marked << "save_success";
    QTest::newRow("date not a date") << true << 200 << QByteArray(R"({"data":{"id":41,"updated_at":"hôm qua"}})")
                                     << "Định dạng ngày tháng từ Server không hợp lệ" << failed;
    QTest::newRow("date missing") << true << 200 << QByteArray(R"({"data":{"id":41}})")
                                  << "Định dạng ngày tháng từ Server không hợp lệ" << failed;
    QTest::newRow("refused with message") << true << 422 << QByteArray(R"({"message":"The sku is invalid."})")
                                          << "The sku is invalid." << failed;
    QTest::newRow("refused without message") << true << 500 << QByteArray("{}") << "error" << failed;
    // Only status 200 counts as accepted, even with a complete body.
    QTest::newRow("201 is no success") << true << 201
        << QByteArray(R"({"data":{"id":41,"updated_at":"2024-05-01 10:00:00"}})") << "error" << failed;
    QTest::newRow("answer not JSON") << true << 200 << QByteArray("<html>") << "error" << failed;
    // Without a stored token the request is never sent, as the last check of the test shows.
    QTest::newRow("no token") << false << 200 << QByteArray("{}") << "Token expired, please login again" << failed;
  }
  void uploadAnswers() {
    QFETCH(bool, token);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, apiGoMessage);
    QFETCH(QString, saveMessage);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/product/store"), status, body);
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token) storeToken();

    AddProductViewModel vm;
    const NotifyBack saved = awaitFuture(vm.saveData(ProductModel(QStringLiteral("Kính"), QStringLiteral("K1")),
                                                     {row({}, "A", 100, 1)}, {}, true));
    QCOMPARE(saved.message, saveMessage);
    QVERIFY(saved.status);  // saved on this device either way
    QVERIFY(vm.isSaved);
    QVERIFY(!vm.isLoading());
    // The product is marked synced and gets its server id only when the upload was accepted.
    const bool accepted = saveMessage == QStringLiteral("save_success");
    QCOMPARE(count("SELECT synced FROM pos_products"), accepted ? 1 : 0);
    QCOMPARE(Sql::scalar("SELECT id_backend FROM pos_products").isNull(), !accepted);

    ProductModel product = savedProduct(saved);
    // The product's updatedAt is set earlier before apiGo is called on its own against the same
    // server answer.
    product.updatedAt = QStringLiteral("2024-04-30 08:00:00");
    const NotifyBack upload = awaitFuture(vm.apiGo(product, product.variants));
    QCOMPARE(upload.message, apiGoMessage);
    // apiGo's status follows the same acceptance as the save's upload.
    QCOMPARE(upload.status, accepted);

    if (token) {
      // The request carries the token as a bearer header and the product as a JSON body with its
      // SKU.
      const FakeServer::Request seen = server.lastRequest();
      QCOMPARE(seen.method, QStringLiteral("POST"));
      QCOMPARE(seen.path, QStringLiteral("/api/product/store"));
      QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
      QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
      QVERIFY(JsonUtil::parse(seen.body)["sku"] == Json("K1"));
    } else {
      QVERIFY(server.requests().isEmpty());
    }
  }

  void unreachableServerIsAnError() {
    TestEnv env;
    // The base URL points at a local port where nothing is listening, so the connection itself
    // fails.
    env.setInstallSettings({{"pos_api_base_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())}});
    storeToken();
    ApiGoProductViewModel api;
    const NotifyBack result = awaitFuture(api.apiGoSave(Json::object()));
    // A failed connection gives "error" and turns busy off again.
    QCOMPARE(result.message, QStringLiteral("error"));
    QVERIFY(!result.status);
    QVERIFY(!api.isLoading());
  }
};

POS_TEST(AddProductViewModelTest)
#include "add_product_view_model_test.moc"
