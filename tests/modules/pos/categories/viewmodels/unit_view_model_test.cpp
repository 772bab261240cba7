/*
 * Exercises the unit view models the same way. UnitViewModel pages and deletes units,
 * UnitAddViewModel stores a unit, moves the default mark and uploads it, and ApiGoUnitViewModel
 * sends bulk deletes. Every case starts from its own TestEnv. Cases that reach the server point
 * pos_api_base_url at a FakeServer and store a token before the view model runs. saveData returns
 * a future here, so results are read through awaitFuture, and pos_units is queried directly to
 * check counts, default marks and sync state.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/categories/viewmodels/api_go_unit_view_model.h"
#include "modules/pos/categories/viewmodels/unit_add_view_model.h"
#include "modules/pos/categories/viewmodels/unit_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The unit list, form and server view models.
class UnitViewModelTest : public QObject {
  Q_OBJECT

  static void storeToken() {
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }
  static UnitModel unit(const QString& name, qint64 isDefault = 0) {
    // The short name is the name's first character, so "Cái" uploads name_short "C".
    UnitModel u(name, name.left(1));
    u.isDefault = isDefault;
    return u;
  }
  static int unitCount() { return Sql::scalar("SELECT count(*) FROM pos_units").toInt(); }
  static QStringList defaults() {
    // Names of every unit carrying the default mark, oldest first; a list of exactly one name
    // shows the mark is unique.
    QStringList names;
    for (const auto& r : Sql::select("SELECT name FROM pos_units WHERE is_default = 1 ORDER BY id"))
      names << r.value("name").toString();
    return names;
  }

 private Q_SLOTS:
  void listReadsTheNewestTwenty() {
    TestEnv env;
    // 25 units are saved in order, so "Cái 25" is the newest and 20 of them fill the first page
    // with more left over.
    for (int i = 1; i <= 25; ++i) {
      UnitModel u = unit(QStringLiteral("Cái %1").arg(i));
      UnitModel::save(u);
    }
    UnitViewModel vm;
    QVERIFY(vm.loadDatas().status);
    QCOMPARE(vm.items.size(), 20);
    QCOMPARE(vm.items.first().name, QStringLiteral("Cái 25"));
    QVERIFY(vm.hasMore);

    // A server id alone does not count as a selection: with no local id the delete is refused.
    QCOMPARE(awaitFuture(vm.deleteMultiple(true, {}, {1})).message, QStringLiteral("select_items_to_delete"));
    // Offline deletion of local ids 1 and 2 needs no server and leaves 25 - 2 = 23 units.
    QCOMPARE(awaitFuture(vm.deleteMultiple(false, {1, 2}, {})).message, QStringLiteral("sys_success"));
    QCOMPARE(unitCount(), 23);
  }

  void defaultMarkMovesToTheSavedUnit() {
    TestEnv env;
    UnitAddViewModel vm;
    QCOMPARE(awaitFuture(vm.saveData(unit(QStringLiteral("Cái"), 1), false)).message, QStringLiteral("save_success"));
    QCOMPARE(awaitFuture(vm.saveData(unit(QStringLiteral("Hộp")), false)).message, QStringLiteral("save_success"));
    QCOMPARE(defaults(), QStringList{QStringLiteral("Cái")});  // a unit not marked leaves the mark alone
    // Saving another marked unit takes the mark from "Cái", so "Chiếc" is the only default.
    const NotifyBack saved = awaitFuture(vm.saveData(unit(QStringLiteral("Chiếc"), 1), false));
    QCOMPARE(defaults(), QStringList{QStringLiteral("Chiếc")});
    QVERIFY(saved.data.value<UnitModel>().id);
    QVERIFY(!vm.isLoading());

    // A save that fails keeps the old mark: clearing it and storing are one transaction.
    Sql::exec("CREATE TRIGGER refuse BEFORE INSERT ON pos_units BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger aborts every insert, so the save reports save_error, and the loading flag must
    // still drop afterwards.
    QCOMPARE(awaitFuture(vm.saveData(unit(QStringLiteral("Bộ"), 1), false)).message, QStringLiteral("save_error"));
    QCOMPARE(defaults(), QStringList{QStringLiteral("Chiếc")});
    QVERIFY(!vm.isLoading());
  }

  // Once the unit is stored the save succeeded, whatever the upload gives; only an
  // accepted upload marks the row.
  void storedUnitIsASuccess_data() {
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("synced");
    QTest::addColumn<QString>("upload");
    // Unlike categories, a unit upload is accepted without updated_at. In these rows only a
    // refused answer, a missing token, a body without data or an id like 3.5 leaves the unit
    // unsynced.
    QTest::newRow("accepted") << true << 200 << QByteArray(R"({"data": {"id": 33, "updated_at": "2025-01-02"}})") << 1
                              << "update";
    QTest::newRow("accepted without updated_at") << true << 200 << QByteArray(R"({"data": {"id": 33}})") << 1
                                                 << "update";
    QTest::newRow("refused") << true << 500 << QByteArray("{}") << 0 << "Api  error";
    QTest::newRow("no token") << false << 200 << QByteArray("{}") << 0 << "Token expired, please login again";
    QTest::newRow("no data") << true << 200 << QByteArray(R"({"ok": true})") << 0 << "error";
    QTest::newRow("id not whole") << true << 200 << QByteArray(R"({"data": {"id": 3.5}})") << 0 << "error";
  }
  void storedUnitIsASuccess() {
    QFETCH(bool, token);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, synced);
    QFETCH(QString, upload);
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token) storeToken();
    server.reply(QStringLiteral("/api/unit/store"), status, body);
    UnitAddViewModel vm;
    // The future resolves only after the upload, so the synced flag can be checked at once without
    // polling, and every row still reports save_success.
    const NotifyBack result = awaitFuture(vm.saveData(unit(QStringLiteral("Cái")), true));
    QVERIFY(result.status);
    QCOMPARE(result.message, QStringLiteral("save_success"));
    QVERIFY(!vm.isLoading());
    const auto stored = Sql::selectOne("SELECT * FROM pos_units");
    QVERIFY(stored);
    QCOMPARE(stored->value("synced").toInt(), synced);
    // A server id is stored exactly when the upload marked the row.
    QCOMPARE(stored->value("id_backend").isNull(), synced == 0);
    if (token) QCOMPARE(JsonUtil::parse(server.lastRequest().body)["name_short"].get<std::string>(), std::string("C"));

    // The upload on its own reports what happened.
    QCOMPARE(awaitFuture(vm.apiGo(result.data.value<UnitModel>())).message, upload);
  }

  void secondSubmitWhileUploadingStoresNothing() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    server.reply(QStringLiteral("/api/unit/store"), 200, R"({"data": {"id": 5}})");
    UnitAddViewModel vm;
    const UnitModel draft = unit(QStringLiteral("Cái"));
    // The first future is kept unawaited, so its upload is still pending when the second submit
    // arrives.
    NotifyFuture first = vm.saveData(draft, true);
    QVERIFY(vm.isLoading());
    // The second call is turned away at once with save_in_progress and must not clear the loading
    // flag the first save still owns.
    const NotifyBack second = awaitFuture(vm.saveData(draft, true));
    QVERIFY(!second.status);
    QCOMPARE(second.message, QStringLiteral("save_in_progress"));
    QVERIFY(vm.isLoading());  // the first save still runs
    QCOMPARE(awaitFuture(first).message, QStringLiteral("save_success"));
    QVERIFY(!vm.isLoading());
    // Only the first save stored a row and sent a request.
    QCOMPARE(unitCount(), 1);
    QCOMPARE(server.requests().size(), 1);
  }

  void bulkDeleteOnTheServer() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    server.reply(QStringLiteral("/api/unit/bulk-action"), 200, "{}");
    ApiGoUnitViewModel api;
    // The server view model maps a 200 answer to Success and posts the ids with the delete action.
    QCOMPARE(awaitFuture(api.deleteMultipleByIds({4})).message, QStringLiteral("Success"));
    QCOMPARE(server.lastRequest().path, QStringLiteral("/api/unit/bulk-action"));
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"ids":[4],"action":"delete"})"));

    UnitModel u = unit(QStringLiteral("Cái"));
    UnitModel::save(u);
    UnitViewModel vm;
    // An online delete of a local unit with server id 4 succeeds against the 200 reply.
    QCOMPARE(awaitFuture(vm.deleteMultiple(true, {*u.id}, {4})).message, QStringLiteral("sys_success"));
    // With the server now answering 500, the next delete reports sys_error even though it names no
    // server id. The local unit is still removed, so no units remain.
    server.reply(QStringLiteral("/api/unit/bulk-action"), 500, "{}");
    UnitModel v = unit(QStringLiteral("Hộp"));
    UnitModel::save(v);
    QCOMPARE(awaitFuture(vm.deleteMultiple(true, {*v.id}, {})).message, QStringLiteral("sys_error"));
    QCOMPARE(unitCount(), 0);
  }
};

POS_TEST(UnitViewModelTest)
#include "unit_view_model_test.moc"
