/*
 * Runs AddViewModel against the settings table of a real database file, the preferences file and
 * the secure store that TestEnv prepares, and against a FakeServer for uploads. Each slot loads
 * one settings group with loadData, may edit entries through setValue, and then waits on saveAll.
 * It checks the returned NotifyBack, the table rows, the preferences mirror and the secure store.
 * saveAll(false) also posts the group to /api/config/store with the stored bearer token.
 * SettingModel's static writers play the part of downloads that write rows before or during a
 * save.
 */
#include <QFile>
#include <QTest>

#include "config/async.h"
#include "config/preferences.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "config/sql.h"
#include "modules/settings/models/setting_model.h"
#include "modules/settings/viewmodels/add_view_model.h"
#include "support/fake_server.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using namespace settings;

// Loading, saving and uploading a settings group against a real database file.
class AddViewModelTest : public QObject {
  Q_OBJECT

  static void storeToken() {
    // The upload reads the access token from this record into its Authorization header, as the
    // upload slot checks.
    Json record{{"access_token", "tok"}, {"refresh_token", "r"}, {"expires_at", 1}};
    SecureStore::instance().write(QStringLiteral("token_pos"), JsonUtil::dump(record));
  }
  // Counts every row in the settings table, whatever its group.
  static int rowCount() { return Sql::scalar("SELECT count(*) FROM settings").toInt(); }
  static QVariantMap row(const QString& code) {
    // Gives an empty map when no row has the code, so value() on a missing row gives a null
    // variant.
    return Sql::selectOne("SELECT * FROM settings WHERE code = ?", {code}).value_or(QVariantMap());
  }
  // Returns a pointer into vm.settings, which is valid only until the list is reloaded.
  static const SettingModel* find(const AddViewModel& vm, const QString& code) {
    for (const SettingModel& m : vm.settings)
      if (m.code == code) return &m;
    return nullptr;
  }
  // Edits every entry with the code; nothing changes if none matches.
  static void setValue(AddViewModel& vm, const QString& code, const QString& value) {
    for (SettingModel& m : vm.settings)
      if (m.code == code) m.value = value;
  }

 private Q_SLOTS:
  void firstAndSecondSaveKeepOneRowPerEntry() {
    TestEnv env;
    AddViewModel vm;
    // The initial group has seven entries and none is stored yet, so the first entry has no id.
    vm.loadData("initial");
    QCOMPARE(vm.settings.size(), 7);
    QVERIFY(!vm.settings.first().id);
    QCOMPARE(find(vm, "enable_module_pos_app")->value, QStringLiteral("1"));
    // The first save inserts one row per entry.
    NotifyBack r = awaitFuture(vm.saveAll(true));
    QVERIFY(r.status);
    QCOMPARE(r.message, QStringLiteral("save_success"));
    QCOMPARE(rowCount(), 7);
    QCOMPARE(row("default_tab").value("description").toString(), QStringLiteral("Tab default"));
    QCOMPARE(row("default_tab").value("type").toString(), QStringLiteral("option_dynamic"));
    // Each saved value is mirrored into preferences under "setting_" plus the code, and into the
    // settings cache.
    QCOMPARE(Preferences::instance().text("setting_enable_module_pos_app"), QStringLiteral("1"));
    QVERIFY(getBoolSetting("enable_module_pos_app"));

    AddViewModel again;
    again.loadData("initial");
    // The reload picks up the stored id; the first entry is default_tab.
    QCOMPARE(again.settings.first().id, row("default_tab").value("id").toLongLong());
    setValue(again, "setup_done", "1");
    QVERIFY(awaitFuture(again.saveAll(true)).status);
    // The second save updates the same rows instead of inserting new ones, so there are still
    // seven.
    QCOMPARE(rowCount(), 7);
    QCOMPARE(row("setup_done").value("value").toString(), QStringLiteral("1"));
    QVERIFY(getBoolSetting("setup_done"));
    // The first model is no longer loading once its save has completed.
    QVERIFY(!vm.isLoading());
  }

  void rowsMatchByNameSoServerRowsOfRenamedEntriesAreMissed() {
    TestEnv env;
    // A download of two values with backend id 7, written before the group is loaded.
    SettingModel::saveIntoBackend(Json{{"enable_device_auto", "1"}, {"company_name", "Shop Bình"}}, 7);
    AddViewModel vm;
    vm.loadData("pos");
    QCOMPARE(vm.settings.size(), 30);
    // Found by name: the server's value. Renamed entry: the default.
    QCOMPARE(find(vm, "company_name")->value, QStringLiteral("Shop Bình"));
    // company_name has the same name and code, so the server's row matches it. enable_device_auto
    // is named device_auto in the catalogue, so the server's row is not matched and the entry
    // keeps its default with no id.
    QCOMPARE(find(vm, "enable_device_auto")->value, QStringLiteral("0"));
    QVERIFY(!find(vm, "enable_device_auto")->id);
    QVERIFY(awaitFuture(vm.saveAll(true)).status);
    // The save found the server's row by its code and renamed it.
    QCOMPARE(rowCount(), 30);
    QCOMPARE(row("enable_device_auto").value("name").toString(), QStringLiteral("device_auto"));
    QCOMPARE(row("enable_device_auto").value("value").toString(), QStringLiteral("0"));
  }

  // The full download stores the row of an entry's code after the group was loaded and
  // holds its write until the save asks for the lock: the save must update that row, not
  // insert a second one of its code.
  void rowStoredMeanwhileIsUpdated() {
    TestEnv env;
    AddViewModel vm;
    vm.loadData("initial");
    // The first entry of the initial group, whatever its code.
    const QString code = vm.settings.first().code;
    setValue(vm, code, "from-form");
    // The download writes "from-server" under the same code with backend id 7.
    HeldWrite worker([code] { SettingModel::saveRowsFromBackend(Json{{code.toStdString(), "from-server"}}, 7); });
    const NotifyBack r = awaitFuture(vm.saveAll(true));
    // result() gives the download's own outcome, which must have succeeded.
    QVERIFY(worker.result().status);
    QCOMPARE(r.message, QStringLiteral("save_success"));
    QCOMPARE(rowCount(), 7);
    // The save wrote after the download, so the form value wins and the count stays at seven.
    QCOMPARE(row(code).value("value").toString(), QStringLiteral("from-form"));
    // The update also puts the catalogue name on the downloaded row.
    QCOMPARE(row(code).value("name").toString(), vm.settings.first().name);
  }

  void storedNullAndOddValuesReadAsText() {
    TestEnv env;
    AddViewModel vm;
    vm.loadData("pos");
    QVERIFY(awaitFuture(vm.saveAll(true)).status);
    // A NULL value must load as an empty string.
    Sql::exec("UPDATE settings SET value = NULL WHERE code = 'currency'");
    // A restore may bring numbers where text belongs.
    Sql::exec("UPDATE settings SET value = 12.5, description = 3 WHERE code = 'tax_rate'");
    // The reload reads the changed rows.
    vm.loadData("pos");
    QCOMPARE(find(vm, "currency")->value, QString(""));
    // The REAL 12.5 becomes the text "12.5". The description stored as 3 is not used; the
    // catalogue text is expected instead.
    QCOMPARE(find(vm, "tax_rate")->value, QStringLiteral("12.5"));
    QCOMPARE(find(vm, "tax_rate")->description.value_or(""), QStringLiteral("Thuế GTGT (%)"));
  }

  void nameClashStopsTheSavePartWay() {
    TestEnv env;
    AddViewModel vm;
    vm.loadData("pos");
    // Written after the group was loaded (a download meanwhile): the name of the
    // catalogue's "currency" under another code.
    Sql::insert("settings", {{"name", "currency"}, {"code", "server_currency"}, {"value", "x"}});
    // The save fails with save_error, and catchError carries the database message.
    const NotifyBack r = awaitFuture(vm.saveAll(true));
    QVERIFY(!r.status);
    QCOMPARE(r.message, QStringLiteral("save_error"));
    QVERIFY(r.catchError.contains("UNIQUE", Qt::CaseInsensitive));
    // Entries before "currency" (the 16th) are kept, it and those after are not.
    QCOMPARE(rowCount(), 1 + 15);
    // Preferences follow the same cut: company_name was mirrored, while currency and tax_rate were
    // not.
    QCOMPARE(Preferences::instance().text("setting_company_name"), QStringLiteral("Công ty A"));
    QVERIFY(!Preferences::instance().contains("setting_currency"));
    QVERIFY(!Preferences::instance().contains("setting_tax_rate"));
    // The loading flag is cleared after the failure as well.
    QVERIFY(!vm.isLoading());
  }

  void unwritablePreferencesFailTheSave() {
    TestEnv env;
    // A plain file stands where the preferences directory would have to be.
    QFile blocker(env.path("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The preferences path lies inside that file, so writing the preferences fails.
    Preferences::setFilePath(env.path("blocked/preferences.ini"));
    AddViewModel vm;
    vm.loadData("general");
    const NotifyBack r = awaitFuture(vm.saveAll(true));
    QVERIFY(!r.status);
    QCOMPARE(r.message, QStringLiteral("save_error"));
    // catchError names the general_setting entry, and no preference is left for it.
    QVERIFY(r.catchError.contains("general_setting"));
    QVERIFY(!Preferences::instance().contains("setting_general_setting"));
  }

  void saveIntoBackendWritesTheTableOnly() {
    TestEnv env;
    AddViewModel vm;
    vm.loadData("pos");
    QVERIFY(awaitFuture(vm.saveAll(true)).status);
    const QString before = Preferences::instance().text("setting_company_name");
    // The downloaded id key becomes a row of its own, with group pos, type string, backend id 7
    // and value "7". The null logo_url is stored as an empty string, not as NULL.
    SettingModel::saveIntoBackend(Json{{"id", 7}, {"company_name", "Shop Bình"}, {"logo_url", nullptr}}, 7);
    QCOMPARE(row("company_name").value("value").toString(), QStringLiteral("Shop Bình"));
    // The matched row takes the new value, but its id_backend stays null.
    QVERIFY(row("company_name").value("id_backend").isNull());
    const QVariantMap id = row("id");
    QCOMPARE(id.value("name").toString(), QStringLiteral("id"));
    QCOMPARE(id.value("type").toString(), QStringLiteral("string"));
    QCOMPARE(id.value("group_name").toString(), QStringLiteral("pos"));
    QCOMPARE(id.value("id_backend").toLongLong(), 7);
    QCOMPARE(id.value("value").toString(), QStringLiteral("7"));
    QVERIFY(id.value("description").isNull());
    QCOMPARE(row("logo_url").value("value").toString(), QString(""));
    QVERIFY(!row("logo_url").value("value").isNull());
    // Preferences are untouched, because this writer only writes the table.
    QCOMPARE(Preferences::instance().text("setting_company_name"), before);
    QVERIFY(!Preferences::instance().contains("setting_id"));
  }

  void upload_data() {
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // Without a stored token nothing is sent, and the save reports success with a system-error
    // message.
    QTest::newRow("no token") << false << 200 << QByteArray("{}") << "save_success_but_sys_error";
    QTest::newRow("200 json") << true << 200 << QByteArray(R"({"status":true})") << "save_success";
    // A 200 whose body is not JSON gives the system-error message.
    QTest::newRow("200 not json") << true << 200 << QByteArray("<html>ok</html>") << "save_success_but_sys_error";
    // A 201 is not treated as a plain success either.
    QTest::newRow("201") << true << 201 << QByteArray("{}") << "save_success_but_sys_error";
  }
  void upload() {
    QFETCH(bool, token);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    server.reply("/api/config/store", status, body);
    // Points the API base URL at the fake server.
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    if (token) storeToken();
    AddViewModel vm;
    vm.loadData("general");
    // false also uploads. The local save succeeds whatever the server answers, so status is true
    // in every row.
    const NotifyBack r = awaitFuture(vm.saveAll(false));
    QVERIFY(r.status);
    QCOMPARE(r.message, message);
    // The four rows of the general group are stored in every case.
    QCOMPARE(rowCount(), 4);
    QCOMPARE(server.requests().size(), token ? 1 : 0);
    if (!token) return;
    const FakeServer::Request sent = server.lastRequest();
    QCOMPARE(sent.method, QStringLiteral("POST"));
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok"));
    const Json items = JsonUtil::parse(sent.body);
    // One JSON object per entry, with font_size fourth.
    QCOMPARE(int(items.size()), 4);
    QStringList keys;
    for (auto it = items[0].begin(); it != items[0].end(); ++it) keys << JsonUtil::str(it.key());
    // The posted keys come in this fixed order. id is null because the entries have no backend id.
    QCOMPARE(keys, (QStringList{"id", "name", "code", "value", "type", "description", "group_name"}));
    QVERIFY(items[0]["id"].is_null());
    QCOMPARE(JsonUtil::str(items[3]["code"].get<std::string>()), QStringLiteral("font_size"));
    QCOMPARE(JsonUtil::str(items[3]["value"].get<std::string>()), QStringLiteral("medium"));
  }

  void secretsLiveOnlyInTheSecureStore() {
    TestEnv env;
    FakeServer server;
    server.reply("/api/config/store", 200, "{}");
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken();
    Preferences::instance().setValue("setting_shop_api_screct", "old-plain");  // left by an older version
    AddViewModel vm;
    vm.loadData("pos_online");
    // The secret of the pos_online group, edited before the save.
    setValue(vm, "shop_api_screct", "s3cr3t-key");
    QCOMPARE(awaitFuture(vm.saveAll(false)).message, QStringLiteral("save_success"));

    // The secret lives only in the secure store: the preference is removed, and getSettingSync
    // falls back to the default it is given.
    QCOMPARE(getSecretSetting("shop_api_screct"), QStringLiteral("s3cr3t-key"));
    QVERIFY(!Preferences::instance().contains("setting_shop_api_screct"));
    QCOMPARE(getSettingSync("shop_api_screct", "none"), QStringLiteral("none"));
    const QVariantMap stored = row("shop_api_screct");
    // The table row keeps an empty value, while its description is kept.
    QCOMPARE(stored.value("value").toString(), QString(""));
    QCOMPARE(stored.value("description").toString(), QStringLiteral("Shop Api Screct"));
    // The upload leaves the secret entry out altogether, so three of the four entries are posted.
    QVERIFY(!server.lastRequest().body.contains("s3cr3t"));
    QVERIFY(!server.lastRequest().body.contains("shop_api_screct"));
    QCOMPARE(int(JsonUtil::parse(server.lastRequest().body).size()), 3);

    // The next visit shows the stored secret.
    AddViewModel again;
    again.loadData("pos_online");
    QCOMPARE(find(again, "shop_api_screct")->value, QStringLiteral("s3cr3t-key"));

    // A plain value restored into the row is taken, and moves to the store on save.
    Sql::exec("UPDATE settings SET value = 'restored' WHERE code = 'shop_api_screct'");
    again.loadData("pos_online");
    // A non-empty value in the table is taken over the stored secret on load.
    QCOMPARE(find(again, "shop_api_screct")->value, QStringLiteral("restored"));
    QVERIFY(awaitFuture(again.saveAll(true)).status);
    QCOMPARE(getSecretSetting("shop_api_screct"), QStringLiteral("restored"));
    // After the save, the table value is emptied again.
    QCOMPARE(row("shop_api_screct").value("value").toString(), QString(""));
  }

  void serverSecretsGoToTheSecureStore() {
    TestEnv env;
    // The server's secret goes to the secure store, and its row keeps an empty value.
    SettingModel::saveIntoBackend(Json{{"bill_api_secrect", "from-server"}, {"email_password_app", nullptr}}, 3);
    QCOMPARE(getSecretSetting("bill_api_secrect"), QStringLiteral("from-server"));
    QCOMPARE(row("bill_api_secrect").value("value").toString(), QString(""));
    // An empty server value keeps the stored secret.
    SettingModel::saveIntoBackend(Json{{"bill_api_secrect", ""}}, 3);
    QCOMPARE(getSecretSetting("bill_api_secrect"), QStringLiteral("from-server"));
    // A null server value writes nothing to the secure store, yet the row is still created.
    QVERIFY(!SecureStore::instance().containsKey("setting_email_password_app"));
    QVERIFY(row("email_password_app").contains("id"));
    QVERIFY(!Preferences::instance().contains("setting_bill_api_secrect"));
    AddViewModel vm;
    vm.loadData("pos");
    // Loading fills the entry from the secure store.
    QCOMPARE(find(vm, "bill_api_secrect")->value, QStringLiteral("from-server"));
  }
};

POS_TEST(AddViewModelTest)
#include "add_view_model_test.moc"
