/*
 * Exercises the category view models against a fresh test environment, a fake HTTP server and the
 * secure store. CategoryViewModel pages and deletes rows. CategoryAddViewModel stores a category
 * locally and then uploads it, and ApiGoCategoryViewModel sends the bulk delete. Each case builds
 * its own TestEnv and points pos_api_base_url at the fake server. Where the upload needs a token
 * it writes one first, so the server and the store are ready before the view model runs. Results
 * come back as NotifyBack values, directly or through awaitFuture, and the stored row is read back
 * to see whether the upload marked it.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/categories/viewmodels/api_go_category_view_model.h"
#include "modules/pos/categories/viewmodels/category_add_view_model.h"
#include "modules/pos/categories/viewmodels/category_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The category list, form and server view models.
class CategoryViewModelTest : public QObject {
  Q_OBJECT

  static void storeToken() {
    // Writes the record the uploads take their bearer token from; with expires_at of 1,
    // saveOfflineAndOnline still expects the request to carry "Bearer tok".
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }
  static QVariantMap row(qint64 id) {
    // Dereferences the optional without a check, so the id must name an existing row.
    return *Sql::selectOne("SELECT id_backend, synced, updated_at FROM pos_categories WHERE id = ?", {id});
  }

 private Q_SLOTS:
  // Each row gives how many categories are stored and how many the first page should hold: 25
  // stored shows 20, 19 shows all 19, and none shows nothing.
  void loadDatasReadsTheNewestTwenty_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("25") << 25 << 20;
    QTest::newRow("19") << 19 << 19;
    QTest::newRow("none") << 0 << 0;
  }
  void loadDatasReadsTheNewestTwenty() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    TestEnv env;
    // Numbers rise with insertion order, so the last one saved, "Nhóm <stored>", is the newest and
    // is expected first.
    for (int i = 1; i <= stored; ++i) {
      PosCategoryModel c(QStringLiteral("Nhóm %1").arg(i));
      PosCategoryModel::save(c);
    }
    CategoryViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);
    QVERIFY(vm.loadDatas(QStringLiteral("Nhóm")).status);  // every row matches
    // One successful load emits changed exactly twice.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(vm.keyword, QStringLiteral("Nhóm"));
    QCOMPARE(vm.items.size(), shown);
    // hasMore is expected only when a full page of 20 came back: 25 stored gives true, 19 gives
    // false.
    QCOMPARE(vm.hasMore, shown == 20);
    if (shown) QCOMPARE(vm.items.first().name, QStringLiteral("Nhóm %1").arg(stored));

    Sql::exec("DROP TABLE pos_categories");  // an error keeps what was shown
    // The reload without a keyword fails, and items must still hold the 20 or 19 entries shown
    // before.
    QVERIFY(!vm.loadDatas().status);
    QCOMPARE(vm.items.size(), shown);
  }

  void saveOfflineAndOnline() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    // Only this path is answered; its id 12 and updated_at are what the online save should copy
    // into the row.
    server.reply(QStringLiteral("/api/category/store"), 200,
                 R"({"data": {"id": 12, "updated_at": "2025-03-01 10:20:30"}})");
    CategoryAddViewModel vm;
    QSignalSpy spy(&vm, &ViewModel::changed);

    // With false the save stays local: it returns a success message and a new local id, clears
    // loading, and sends no request to the server.
    const NotifyBack offline = vm.saveData(PosCategoryModel(QStringLiteral("Ốp lưng")), false);
    QCOMPARE(offline.message, QStringLiteral("save_success"));
    const auto saved = offline.data.value<PosCategoryModel>();
    QVERIFY(saved.id);
    QVERIFY(!vm.isLoading());
    QVERIFY(spy.count() >= 2);
    QVERIFY(server.requests().isEmpty());

    // Online: the result does not wait; the upload marks the row when its answer is in,
    // even after the form's view model is gone.
    NotifyBack online;
    {
      CategoryAddViewModel form;
      online = form.saveData(PosCategoryModel(QStringLiteral("Sạc")), true);
    }
    QCOMPARE(online.message, QStringLiteral("save_success"));
    const qint64 id = *online.data.value<PosCategoryModel>().id;
    // QTRY_COMPARE keeps the event loop running while it polls, which gives the detached upload
    // time to answer and set synced to 1.
    QTRY_COMPARE(row(id).value("synced").toInt(), 1);
    QCOMPARE(row(id).value("id_backend").toInt(), 12);
    QCOMPARE(row(id).value("updated_at").toString(), QStringLiteral("2025-03-01 10:20:30"));
    // The last request shows the stored token sent as a bearer header and the category name in the
    // JSON body.
    const FakeServer::Request seen = server.lastRequest();
    QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
    QCOMPARE(JsonUtil::parse(seen.body)["name"].get<std::string>(), std::string("Sạc"));

    // Without the table the local store fails, so the save reports save_error and must still clear
    // the loading flag.
    Sql::exec("DROP TABLE pos_categories");
    QCOMPARE(vm.saveData(PosCategoryModel(QStringLiteral("x")), false).message, QStringLiteral("save_error"));
    QVERIFY(!vm.isLoading());
  }

  // Answers that leave the row not uploaded; the save itself succeeded.
  void uploadFailures_data() {
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << true << 500 << QByteArray("{}") << "Api  error";
    // Without a token no request is sent at all, which uploadFailures checks through the request
    // count.
    QTest::newRow("no token") << false << 200 << QByteArray("{}") << "Token expired, please login again";
    QTest::newRow("not json") << true << 200 << QByteArray("<html>") << "error";
    // A 200 answer is not enough: the body must be JSON with a data object holding a whole-number
    // id and a readable updated_at ("soon" is refused), or the upload reports error.
    QTest::newRow("no updated_at") << true << 200 << QByteArray(R"({"data": {"id": 12}})") << "error";
    QTest::newRow("bad updated_at") << true << 200 << QByteArray(R"({"data": {"id": 12, "updated_at": "soon"}})")
                                    << "error";
    QTest::newRow("id not whole") << true << 200
                                  << QByteArray(R"({"data": {"id": "x", "updated_at": "2025-03-01 10:20:30"}})")
                                  << "error";
  }
  void uploadFailures() {
    QFETCH(bool, token);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token) storeToken();
    server.reply(QStringLiteral("/api/category/store"), status, body);
    CategoryAddViewModel vm;
    // The save runs with false so nothing is uploaded yet; apiGo then uploads the stored category
    // on its own, and awaitFuture waits for its answer.
    const NotifyBack saved = vm.saveData(PosCategoryModel(QStringLiteral("Cáp")), false);
    const auto category = saved.data.value<PosCategoryModel>();
    const NotifyBack upload = awaitFuture(vm.apiGo(category));
    QVERIFY(!upload.status);
    QCOMPARE(upload.message, message);
    // A failed upload leaves the row unsynced and without a server id.
    QCOMPARE(row(*category.id).value("synced").toInt(), 0);
    QVERIFY(row(*category.id).value("id_backend").isNull());
    QCOMPARE(server.requests().size(), token ? 1 : 0);
  }

  void deleteLocalFirst_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The columns are the online flag, whether a token is stored, the server's status and the
    // expected message. Only the message follows the server.
    QTest::newRow("offline") << false << true << 200 << "success";
    QTest::newRow("accepted") << true << true << 200 << "success";
    QTest::newRow("refused") << true << true << 500 << "sys_error";
    QTest::newRow("no token") << true << false << 200 << "sys_error";
  }
  void deleteLocalFirst() {
    QFETCH(bool, online);
    QFETCH(bool, token);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token) storeToken();
    server.reply(QStringLiteral("/api/category/bulk-action"), status, "{}");
    // Three rows are stored so that deleting two of them leaves one behind.
    for (const char* name : {"a", "b", "c"}) {
      PosCategoryModel c{QString::fromLatin1(name)};
      PosCategoryModel::save(c);
    }
    CategoryViewModel vm;
    // An empty local selection is refused before anything is deleted or sent.
    QCOMPARE(awaitFuture(vm.deleteMultiple(online, {}, {})).message, QStringLiteral("select_items_to_delete"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_categories").toInt(), 3);

    // Local ids 1 and 2 are deleted together with server id 70. The count drops to 1 in every row,
    // while the message is sys_error when the server refuses or no token is stored.
    QCOMPARE(awaitFuture(vm.deleteMultiple(online, {1, 2}, {70})).message, message);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_categories").toInt(), 1);
    // A request goes out only when online with a token; offline or without a token the server sees
    // nothing.
    if (online && token) {
      QCOMPARE(server.lastRequest().path, QStringLiteral("/api/category/bulk-action"));
      QCOMPARE(server.lastRequest().body, QByteArray(R"({"ids":[70],"action":"delete"})"));
    } else {
      QVERIFY(server.requests().isEmpty());
    }
  }

  void bulkDeleteCall() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    server.reply(QStringLiteral("/api/category/bulk-action"), 404, "{}");
    ApiGoCategoryViewModel api;
    // Unlike CategoryViewModel::deleteMultiple, the server call does not refuse an empty list: it
    // sends ids [] and maps the 404 answer to Error.
    QCOMPARE(awaitFuture(api.deleteProductListId({})).message, QStringLiteral("Error"));
    QCOMPARE(server.lastRequest().path, QStringLiteral("/api/category/bulk-action"));
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"ids":[],"action":"delete"})"));
  }
};

POS_TEST(CategoryViewModelTest)
#include "category_view_model_test.moc"
