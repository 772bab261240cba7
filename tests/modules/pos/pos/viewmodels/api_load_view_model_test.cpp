/*
 * Drives pos::ApiLoadViewModel through its login check, login, download (ApiSys) and upload
 * (uploadToServe) against FakeServer on loopback. The clock is pinned to kNow, and the token
 * record is written straight into SecureStore. Downloads are judged by the rows they leave, by the
 * NotifyBack message and data, and by the progress fields downloadTotal and downloadDone, which
 * the view model announces through changed. PosDownload::store and PosDownload::Job are run
 * directly on the same answers, as a reference for what the view model's worker must store. Each
 * test builds its own TestEnv.
 */
#include <QFile>
#include <algorithm>
#include <memory>
#include <QTest>

#include "config/async.h"
#include "config/clock.h"
#include "config/json.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "config/sql.h"
#include "modules/pos/pos/services/pos_download.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// This value is in seconds since the epoch. init hands the clock kNow × 1000, so the clock source
// counts milliseconds while expires_at is compared in whole seconds.
const qint64 kNow = 1'800'000'000;

void storeToken(const QString& text) { SecureStore::instance().write(QStringLiteral("token_pos"), text); }
// Builds a record whose access token POS-TOKEN is what the Authorization checks expect, expiring
// at the given second.
void storeToken(qint64 expiresAt) {
  storeToken(QStringLiteral(R"({"access_token":"POS-TOKEN","refresh_token":"r","expires_at":%1})").arg(expiresAt));
}

// The table name is pasted into the SQL text, so callers pass only literal table names.
qint64 count(const char* table) {
  return Sql::scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong();
}

// Every table's row count and the settings: what a refused download must leave as it was.
QStringList snapshot() {
  QStringList out;
  // SQLite's own tables and those whose names start with pos_products_search are left out. ORDER
  // BY name keeps two snapshots comparable line by line.
  for (const QVariantMap& t :
       Sql::select("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                   "AND name NOT LIKE 'pos_products_search%' ORDER BY name")) {
    const QString name = t.value("name").toString();
    out << name + "=" + Sql::scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(name)).toString();
  }
  for (const QVariantMap& row : Sql::select("SELECT code, value FROM settings ORDER BY code"))
    out << row.value("code").toString() + ":" + row.value("value").toString();
  return out;
}

// Every row of the tables a download writes, every column but the times a new row takes
// from the clock: what two ways of storing the same answer must leave alike.
QStringList storedRows() {
  QStringList out;
  for (const char* table : {"settings", "pos_categories", "pos_products", "pos_guests", "pos_carts"})
    for (const QVariantMap& row : Sql::select(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)))) {
      QStringList cells;
      // QVariantMap iterates keys in sorted order, so two runs give their cells in the same order.
      // NULL is written apart from empty text.
      for (auto it = row.begin(); it != row.end(); ++it)
        if (!QStringList{"created_at", "updated_at", "paid_at"}.contains(it.key()))
          cells << it.key() + "=" + (it.value().isNull() ? QStringLiteral("NULL") : it.value().toString());
      out << QLatin1String(table) + ": " + cells.join(", ");
    }
  return out;
}

// An answer of "/api/pos" with every part; `carts` replaces the sales.
QByteArray answer(const QByteArray& carts = "[]", const QByteArray& products = "[]") {
  // The answer holds three categories (2 under 1, plus 3), two guests, the given products and the
  // given carts. The guest with a null id is not stored. With no carts and N products, a Job
  // counts 1 + 3 + N + 2 records.
  return R"({"config":{"id":5,"company_name":"Shop A","currency":"đ"},)"
         R"("categories":[{"id":1,"name":"Phones","children":[{"id":2,"name":"Android","children":null}]},{"id":3,"name":"Cases","children":[]}],)"
         R"("products":)" + products + R"(,"guests":[{"id":70,"name":"Chị Lan","phone":"0901"},{"id":null,"name":"No id"}],)"
         R"("carts":)" + carts + "}";
}
}  // namespace

class ApiLoadViewModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Pins the clock for every test, and cleanup restores the default source, so no test sees the
  // real time.
  void init() { Clock::setSource([] { return kNow * 1000; }); }
  void cleanup() { Clock::setSource({}); }

  void checkLoginReadsTheTokenView_data() {
    QTest::addColumn<QString>("record");  // "" : none stored
    QTest::addColumn<bool>("loggedIn");
    // The check is strict: kNow + 1 logs in, while an expires_at equal to kNow does not. Digit
    // text is read as a number; any other value, a missing expiry or unparseable text counts as
    // logged out.
    const QString t = QStringLiteral(R"({"access_token":"a","expires_at":%1})");
    QTest::newRow("none") << "" << false;
    QTest::newRow("a minute left") << t.arg(kNow + 60) << true;
    QTest::newRow("one second left") << t.arg(kNow + 1) << true;
    QTest::newRow("expires this second") << t.arg(kNow) << false;
    QTest::newRow("past") << t.arg(kNow - 5) << false;
    QTest::newRow("as text") << t.arg(QStringLiteral("\"%1\"").arg(kNow + 60)) << true;
    QTest::newRow("text no number") << t.arg(QStringLiteral("\"soon\"")) << false;
    QTest::newRow("no expiry") << R"({"access_token":"a"})" << false;
    QTest::newRow("damaged") << "not json" << false;
  }
  void checkLoginReadsTheTokenView() {
    QFETCH(QString, record);
    QFETCH(bool, loggedIn);
    TestEnv env;
    if (!record.isEmpty()) storeToken(record);
    pos::ApiLoadViewModel vm;
    int notes = 0;
    connect(&vm, &ViewModel::changed, &vm, [&] { ++notes; });
    vm.checkLogin();
    QCOMPARE(vm.isLoggedIn, loggedIn);
    QVERIFY(!vm.isChecking);
    // checkLogin emits changed exactly twice whatever the record, and leaves isChecking false.
    QCOMPARE(notes, 2);
  }

  void loginWithAStoredRecordSendsNothing() {
    TestEnv env;
    FakeServer server;
    env.setSetting(QStringLiteral("pos_online"), QStringLiteral("1"));
    env.setSetting(QStringLiteral("shop_api_domain"), server.baseUrl());
    storeToken(kNow - 100);  // expired, still "logged in" by the button
    pos::ApiLoadViewModel vm;
    const NotifyBack result = awaitFuture(vm.ApiPosLogin());
    QCOMPARE(result.message, QStringLiteral("login_pos_success"));
    QVERIFY(vm.isLoggedIn && !vm.isLoading());
    // No request reaches the server, because the stored record alone is enough for the login.
    QVERIFY(server.requests().isEmpty());
  }

  void loginWithoutARecordLogsIn() {
    TestEnv env;
    FakeServer server;
    env.setSetting(QStringLiteral("pos_online"), QStringLiteral("1"));
    env.setSetting(QStringLiteral("shop_api_domain"), server.baseUrl());
    env.setSetting(QStringLiteral("shop_api_client"), QStringLiteral("c"));
    pos::ApiLoadViewModel vm;
    // No profile: the login's own message, nothing stored.
    QCOMPARE(awaitFuture(vm.ApiPosLogin()).message, QStringLiteral("user_profile_empty"));
    QVERIFY(!vm.isLoggedIn && !vm.isLoading());

    SecureStore::instance().write(QStringLiteral("profile"), QStringLiteral(R"({"username":"lan","password":"pw"})"));
    // The login answer gives expires_in rather than an absolute time. The stored token_pos record
    // is checked only for the new access token.
    server.reply(QStringLiteral("/api/share/login"), 200, R"({"access_token":"NEW","expires_in":60})");
    const NotifyBack result = awaitFuture(vm.ApiPosLogin());
    QCOMPARE(result.message, QStringLiteral("login_pos_success"));
    QVERIFY(vm.isLoggedIn);
    QVERIFY(SecureStore::instance().readText(QStringLiteral("token_pos")).contains(QStringLiteral("NEW")));
  }

  void downloadStoresEveryPartWithTheTypeRules() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    // An expired token still goes out as the Bearer header of the download.
    storeToken(kNow - 100);
    const QByteArray products =
        R"([{"id":10,"name":"iPhone","sku":"IP-1","name_long":null,"description":"d","updated_at":"2026-01-01 10:00:00"},)"
        R"({"id":11.0,"name":"Ốp","sku":"OP-1"}])";
    // Type rules traced: the text values "3" and "12.5" become 3 and 12.5, 2.9 becomes 2, and
    // "abc" as a total becomes 0. 4.0 and 11.0 are taken as whole ids. Guest 999 matches no stored
    // guest, so that sale keeps guest_id_backend 999 with guest_id and guest_name NULL.
    const QByteArray carts =
        R"([{"id":100,"name":"HD-1","total_quantity":"3","total":"12.5","user_id":4,"guest_id":70,"status":"paid","cart_items":[]},)"
        R"({"id":101,"total_quantity":2.9,"total":"abc","user_id":4.0,"guest_id":999,"cart_items":[{"product_id":10}]},)"
        R"({"id":null,"total_quantity":"abc","user_id":4,"cart_items":[]}])";
    server.reply(QStringLiteral("/api/pos"), 200, answer(carts, products));
    pos::ApiLoadViewModel vm;
    const NotifyBack result = awaitFuture(vm.ApiSys());
    QVERIFY2(result.status, qPrintable(result.message));
    QCOMPARE(result.message, QStringLiteral("data_synchronization"));
    QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer POS-TOKEN"));
    QVERIFY(!vm.isLoading());

    QCOMPARE(Sql::scalar("SELECT value FROM settings WHERE code = 'company_name'").toString(), QStringLiteral("Shop A"));
    QCOMPARE(Sql::scalar("SELECT value FROM settings WHERE code = 'id'").toString(), QStringLiteral("5"));
    // The child category with server id 2 is stored with parent_id 1.
    QCOMPARE(Sql::scalar("SELECT parent_id FROM pos_categories WHERE id_backend = 2").toLongLong(), 1);
    QCOMPARE(count("pos_categories"), 3);
    QCOMPARE(Sql::scalar("SELECT id_backend FROM pos_products WHERE sku = 'OP-1'").toLongLong(), 11);
    QCOMPARE(count("pos_guests"), 1);  // the customer without a server id is not stored
    const auto first = Sql::selectOne("SELECT * FROM pos_carts WHERE id_backend = 100");
    QVERIFY(first);
    QCOMPARE(first->value("quantity").toDouble(), 3.0);
    QCOMPARE(first->value("total").toDouble(), 12.5);
    QCOMPARE(first->value("guest_name").toString(), QStringLiteral("Chị Lan"));
    // guest_id holds the local row id of the guest whose server id is 70, not the server id
    // itself.
    QCOMPARE(first->value("guest_id").toLongLong(),
             Sql::scalar("SELECT id FROM pos_guests WHERE id_backend = 70").toLongLong());
    const auto second = Sql::selectOne("SELECT * FROM pos_carts WHERE id_backend = 101");
    QVERIFY(second);
    QCOMPARE(second->value("quantity").toDouble(), 2.0);
    QCOMPARE(second->value("total").toDouble(), 0.0);
    QVERIFY(second->value("guest_id").isNull() && second->value("guest_name").isNull());
    QCOMPARE(second->value("guest_id_backend").toLongLong(), 999);
    // The sale without a server id would come in again at every download: left out.
    QCOMPARE(count("pos_carts"), 2);
    // No row reaches pos_cart_items from this answer, the line listed in sale 101 included.
    QCOMPARE(count("pos_cart_items"), 0);

    // A second download changes nothing in number.
    QVERIFY(awaitFuture(vm.ApiSys()).status);
    // Records are matched by server id, so the same answer updates rows rather than adding them.
    QCOMPARE(count("pos_carts"), 2);
    QCOMPARE(count("pos_products"), 2);
  }

  // Rows already stored with the same server id keep every column the answer lacks: category,
  // unit, creation time, email, company, type and shipping status. A field sent as null overwrites
  // its column to NULL.
  void matchedRecordsKeepWhatTheAnswerDoesNotCarry() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken(kNow + 100);
    Sql::insert("pos_products", {{"id_backend", 10}, {"name", "old"}, {"sku", "IP-1"}, {"category_id", 7},
                                 {"unit_id", 3}, {"description", "kept?"}, {"created_at", "2020-01-01 00:00:00"}});
    Sql::insert("pos_guests", {{"id_backend", 70}, {"name", "old"}, {"email", "lan@x.vn"}, {"company_name", "Co"}});
    Sql::insert("pos_carts", {{"id_backend", 100}, {"user_id", 4}, {"quantity", 1}, {"type", "online"}, {"shipping_status", "shipping"},
                              {"note", "giao sáng"}});
    server.reply(QStringLiteral("/api/pos"), 200,
                 answer(R"([{"id":100,"user_id":4,"status":"paid","note":null,"cart_items":[]}])",
                        R"([{"id":10,"name":"iPhone","sku":"IP-1","description":null}])"));
    pos::ApiLoadViewModel vm;
    const NotifyBack result = awaitFuture(vm.ApiSys());
    QVERIFY2(result.status, qPrintable(result.message));
    const auto product = Sql::selectOne("SELECT * FROM pos_products WHERE id_backend = 10");
    QCOMPARE(product->value("name").toString(), QStringLiteral("iPhone"));
    QCOMPARE(product->value("category_id").toLongLong(), 7);
    QCOMPARE(product->value("unit_id").toLongLong(), 3);
    QCOMPARE(product->value("created_at").toString(), QStringLiteral("2020-01-01 00:00:00"));
    QVERIFY(product->value("description").isNull());  // sent as null: stored as null
    QCOMPARE(count("pos_products"), 1);
    const auto guest = Sql::selectOne("SELECT * FROM pos_guests WHERE id_backend = 70");
    QCOMPARE(guest->value("email").toString(), QStringLiteral("lan@x.vn"));
    QCOMPARE(guest->value("company_name").toString(), QStringLiteral("Co"));
    const auto cart = Sql::selectOne("SELECT * FROM pos_carts WHERE id_backend = 100");
    QCOMPARE(cart->value("type").toString(), QStringLiteral("online"));
    QCOMPARE(cart->value("shipping_status").toString(), QStringLiteral("shipping"));
    QCOMPARE(cart->value("status").toString(), QStringLiteral("paid"));
    QVERIFY(cart->value("note").isNull());
  }

  // Each row fails part way: a sale without cart_items after a good one, a sale with a null user,
  // a product with a null sku after a good one, and a guest id that is not whole. Records stored
  // before the failing one stay, so the counts show how far the download got. There are 3
  // categories in every row, and 0 carts when the failure comes among the products.
  void anErrorPartWayKeepsWhatWasStored_data() {
    QTest::addColumn<QByteArray>("carts");
    QTest::addColumn<QByteArray>("products");
    QTest::addColumn<int>("storedProducts");
    QTest::addColumn<int>("storedCarts");
    const QByteArray goodProducts = R"([{"id":10,"name":"A","sku":"A"}])";
    QTest::newRow("sale without lines") << QByteArray(R"([{"id":1,"user_id":1,"cart_items":[]},{"id":2,"user_id":1}])")
                                        << goodProducts << 1 << 1;
    QTest::newRow("sale with null user") << QByteArray(R"([{"id":1,"user_id":null,"cart_items":[]}])") << goodProducts
                                         << 1 << 0;
    QTest::newRow("product with null sku")
        << QByteArray("[]") << QByteArray(R"([{"id":10,"name":"A","sku":"A"},{"id":11,"name":"B","sku":null}])") << 1 << 0;
    QTest::newRow("guest id not whole") << QByteArray(R"([{"id":1,"user_id":1,"guest_id":"x","cart_items":[]}])")
                                        << goodProducts << 1 << 0;
  }
  void anErrorPartWayKeepsWhatWasStored() {
    QFETCH(QByteArray, carts);
    QFETCH(QByteArray, products);
    QFETCH(int, storedProducts);
    QFETCH(int, storedCarts);
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    // A token that expires this very second still lets the download run, although checkLogin would
    // call it logged out.
    storeToken(kNow);
    server.reply(QStringLiteral("/api/pos"), 200, answer(carts, products));
    pos::ApiLoadViewModel vm;
    const NotifyBack result = awaitFuture(vm.ApiSys());
    QVERIFY(!result.status);
    // The failure reason comes back as the message, is repeated in data, and is shown with a
    // prefix in errorMessage.
    QVERIFY(result.message.startsWith(QStringLiteral("Invalid ")));
    QCOMPARE(result.data.toString(), result.message);
    QCOMPARE(vm.errorMessage, QStringLiteral("❌ Lỗi: ") + result.message);
    QVERIFY(!vm.isLoading());
    QCOMPARE(count("pos_categories"), 3);
    QCOMPARE(count("pos_products"), storedProducts);
    QCOMPARE(count("pos_carts"), storedCarts);
  }

  // Whole numbers beyond 64 bits (as unsigned, as reals, as text) never reach a row
  // wrapped: their record is left out and counted, the rest is stored.
  void numbersBeyond64BitsAreLeftOutAndCounted_data() {
    QTest::addColumn<QByteArray>("categories");
    QTest::addColumn<QByteArray>("products");
    QTest::addColumn<QByteArray>("carts");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("categoryRows");
    QTest::addColumn<int>("productRows");
    QTest::addColumn<int>("cartRows");
    const QByteArray okCategory = R"([{"id":1,"name":"Phones"}])";
    const QByteArray okProduct = R"([{"id":10,"name":"A","sku":"A"}])";
    const QByteArray okCart = R"([{"id":100,"user_id":1,"cart_items":[]}])";
    // 2^64−1 does not fit a signed 64-bit id, so that product is skipped and counted while id 10
    // is stored.
    QTest::newRow("product id 2^64-1") << okCategory << QByteArray(R"([{"id":18446744073709551615,"name":"B","sku":"B"},{"id":10,"name":"A","sku":"A"}])")
                                       << okCart << 1 << 1 << 1 << 1;
    // 2^63 is one past the largest signed 64-bit value, so that product is left out too.
    QTest::newRow("product id 2^63") << okCategory << QByteArray(R"([{"id":9223372036854775808,"name":"B","sku":"B"}])")
                                     << okCart << 1 << 1 << 0 << 1;
    QTest::newRow("sale id past 2^64") << okCategory << okProduct
                                       << QByteArray(R"([{"id":18446744073709551616,"user_id":1,"cart_items":[]},{"id":100,"user_id":1,"cart_items":[]}])")
                                       << 1 << 1 << 1 << 1;
    // An overflowing quantity drops the whole sale, not only that field.
    QTest::newRow("sale quantity 2^64-5") << okCategory << okProduct
                                          << QByteArray(R"([{"id":100,"user_id":1,"total_quantity":18446744073709551611,"cart_items":[]}])")
                                          << 1 << 1 << 1 << 0;
    QTest::newRow("sale quantity as long text") << okCategory << okProduct
                                                << QByteArray(R"([{"id":100,"user_id":1,"total_quantity":"99999999999999999999","cart_items":[]}])")
                                                << 1 << 1 << 1 << 0;
    QTest::newRow("sale customer id 1e19") << okCategory << okProduct
                                           << QByteArray(R"([{"id":100,"user_id":1,"guest_id":1e19,"cart_items":[]}])")
                                           << 1 << 1 << 1 << 0;
    // A category left out takes its subtree with it, and both are counted: skipped is 2, and only
    // Phones is stored.
    QTest::newRow("category and its subtree")
        << QByteArray(R"([{"id":18446744073709551615,"name":"X","children":[{"id":2,"name":"Y"}]},{"id":1,"name":"Phones"}])")
        << okProduct << okCart << 2 << 1 << 1 << 1;
  }
  void numbersBeyond64BitsAreLeftOutAndCounted() {
    QFETCH(QByteArray, categories);
    QFETCH(QByteArray, products);
    QFETCH(QByteArray, carts);
    QFETCH(int, skipped);
    QFETCH(int, categoryRows);
    QFETCH(int, productRows);
    QFETCH(int, cartRows);
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken(kNow);
    server.reply(QStringLiteral("/api/pos"), 200,
                 R"({"config":{"id":5},"categories":)" + categories + R"(,"products":)" + products +
                     R"(,"guests":[],"carts":)" + carts + "}");
    pos::ApiLoadViewModel vm;
    const NotifyBack result = awaitFuture(vm.ApiSys());
    QVERIFY2(result.status, qPrintable(result.message));
    QCOMPARE(result.data.toMap().value("skipped").toInt(), skipped);
    QCOMPARE(count("pos_categories"), categoryRows);
    QCOMPARE(count("pos_products"), productRows);
    QCOMPARE(count("pos_carts"), cartRows);
    // A wrapped value would show up as a negative number, so none may appear in ids, quantities,
    // guest ids or parent ids.
    for (const char* check : {"SELECT count(*) FROM pos_products WHERE id_backend < 0",
                              "SELECT count(*) FROM pos_carts WHERE id_backend < 0 OR quantity < 0 OR guest_id_backend < 0",
                              "SELECT count(*) FROM pos_categories WHERE id_backend < 0 OR parent_id < 0"})
      QCOMPARE(Sql::scalar(QString::fromLatin1(check)).toLongLong(), 0);
  }

  // A sale stored without a quantity (a hand-edited backup restored) is updated by the
  // next download instead of failing it.
  void aStoredSaleWithoutQuantityIsUpdated() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken(kNow);
    Sql::insert("pos_carts", {{"id_backend", 100}, {"user_id", 4}, {"quantity", QVariant()}, {"note", "kept"}});
    server.reply(QStringLiteral("/api/pos"), 200, answer(R"([{"id":100,"user_id":4,"total_quantity":2,"cart_items":[]}])"));
    pos::ApiLoadViewModel vm;
    const NotifyBack result = awaitFuture(vm.ApiSys());
    QVERIFY2(result.status, qPrintable(result.message));
    QCOMPARE(count("pos_carts"), 1);
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_carts WHERE id_backend = 100").toDouble(), 2.0);
    // Only fields the answer carries change, so the note stays as stored.
    QCOMPARE(Sql::scalar("SELECT note FROM pos_carts WHERE id_backend = 100").toString(), QStringLiteral("kept"));
  }

  // An answer too large, one that never ends, or one from another server than the
  // configured one fails with a clear message and changes nothing.
  void hostileAnswersChangeNothing_data() {
    QTest::addColumn<QString>("serve");
    QTest::addColumn<QString>("error");  // part of the message
    QTest::newRow("announced too large") << "large" << "larger than";
    QTest::newRow("body that keeps coming") << "endless" << "larger than";
    QTest::newRow("redirected to another host") << "away" << "another server";
  }
  void hostileAnswersChangeNothing() {
    QFETCH(QString, serve);
    QFETCH(QString, error);
    TestEnv env;
    FakeServer home;
    FakeServer away(QHostAddress(QStringLiteral("127.0.0.2")));
    // This header announces no Content-Length, so only the byte limit can stop the reading of the
    // body that follows.
    EndlessServer endless("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
    const QByteArray good = answer(R"([{"id":100,"user_id":4,"cart_items":[]}])", R"([{"id":10,"name":"A","sku":"A"}])");
    away.reply(QStringLiteral("/api/pos"), 200, good);
    if (serve == "large") {
      QByteArray padded = good;
      // Inserting right after the opening brace adds a 300 KiB key, past the 256 KiB limit set
      // below, while the JSON stays valid.
      padded.insert(1, R"("pad":")" + QByteArray(300 * 1024, 'x') + R"(",)");
      home.reply(QStringLiteral("/api/pos"), 200, padded);
    } else if (serve == "away") {
      // home answers every request with a redirect to the same path on 127.0.0.2.
      home.setHandler([&](const FakeServer::Request&) {
        return FakeServer::Response{302, {}, "text/plain", {{"Location", (away.baseUrl() + "/api/pos").toUtf8()}}};
      });
    }
    env.setInstallSettings({{"pos_api_base_url", serve == "endless" ? endless.baseUrl() : home.baseUrl()}});
    storeToken(kNow);
    // A row of the user's own, so the snapshot would show it if a failed download cleared tables.
    Sql::insert("pos_products", {{"name", "Mine"}, {"sku", "M1"}});
    const QStringList before = snapshot();
    // The limit is static, so it is set back to 0 right after the call rather than left for later
    // tests.
    pos::ApiLoadViewModel::setDownloadAnswerLimit(256 * 1024);
    pos::ApiLoadViewModel vm;
    const NotifyBack result = awaitFuture(vm.ApiSys(), 20000);
    pos::ApiLoadViewModel::setDownloadAnswerLimit(0);
    QVERIFY(!result.status);
    QVERIFY2(result.message.contains(error), qPrintable(result.message));
    QVERIFY(!vm.isLoading());
    QCOMPARE(snapshot(), before);
    // Whatever reached the other host, if anything did, carried no Authorization header.
    for (const FakeServer::Request& seen : away.requests()) QVERIFY(seen.header("Authorization").isEmpty());
  }

  // The storing tells its progress; a second start while one runs is refused (from any
  // screen); a download whose screen has gone still ends, and frees the next start.
  void storingTellsItsProgressOneAtATime() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken(kNow);
    // 2000 products give 1 + 3 + 2000 + 2 = 2006 records, the last progress value checked below.
    QByteArray products = "[";
    for (int i = 0; i < 2000; ++i)
      products += QStringLiteral(R"(%1{"id":%2,"name":"P%2","sku":"S%2"})").arg(i ? "," : "").arg(i + 1).toUtf8();
    products += "]";
    server.reply(QStringLiteral("/api/pos"), 200, answer("[]", products));

    auto first = std::make_unique<pos::ApiLoadViewModel>();
    QList<int> seen;
    // Progress is recorded only while downloadTotal is positive; the total is 0 again once the
    // download is over.
    connect(first.get(), &ViewModel::changed, first.get(), [&] {
      if (first->downloadTotal > 0) seen << first->downloadDone;
    });
    const NotifyFuture running = first->ApiSys();
    pos::ApiLoadViewModel second;
    // The refusal comes from a different view model, so the one-at-a-time rule is kept outside any
    // single instance.
    QCOMPARE(awaitFuture(second.ApiSys()).message, QStringLiteral("download_in_progress"));
    const NotifyBack done = awaitFuture(running);
    QVERIFY2(done.status, qPrintable(done.message));
    QCOMPARE(count("pos_products"), 2000);
    // Progress starts at 0, ends at 2006 and never goes back.
    QVERIFY(seen.size() >= 2 && seen.first() == 0 && seen.last() == 1 + 3 + 2000 + 2);
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
    QCOMPARE(first->downloadTotal, 0);

    // The screen goes before the answer is in: the records still all arrive.
    Sql::exec("DELETE FROM pos_products");
    // orphan holds the future only so that it is not discarded; the view model is destroyed at
    // once.
    const NotifyFuture orphan = first->ApiSys();
    first.reset();
    QTRY_COMPARE(count("pos_products"), 2000);
    // QTRY_VERIFY retries until a new download is accepted and succeeds, which shows that the
    // orphaned one freed its slot.
    QTRY_VERIFY(awaitFuture(second.ApiSys()).status);
  }

  // The records are stored on a worker: while the UI thread holds the database's write
  // lock the download waits for it, and the UI thread meanwhile hears its progress. The
  // rows, the secret setting and the counts are those of the same answer stored here.
  void storingOnAWorkerStoresTheSameAndLeavesTheUiThreadFree() {
    const QByteArray products =
        R"([{"id":10,"name":"iPhone","sku":"IP-1","description":"d"},{"id":18446744073709551615,"name":"B","sku":"B"}])";
    const QByteArray carts =
        R"([{"id":100,"name":"HD-1","total_quantity":"3","total":"12.5","user_id":4,"guest_id":70,"cart_items":[]},)"
        R"({"id":101,"user_id":4,"guest_id":999,"cart_items":[]}])";
    QByteArray body = answer(carts, products);
    // Adds bill_api_secrect to config so that the secret setting can be traced through both runs.
    body.replace(R"("currency":"đ")", R"("currency":"đ","bill_api_secrect":"from-server")");

    QStringList expected;
    PosDownload::Counts expectedCounts;
    {
      TestEnv env;
      expectedCounts = PosDownload::store(JsonUtil::parse(body));
      expected = storedRows();
    }
    QCOMPARE(expectedCounts.skipped, 1);

    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken(kNow);
    server.reply(QStringLiteral("/api/pos"), 200, body);
    pos::ApiLoadViewModel vm;
    // An open transaction on this thread holds SQLite's write lock, so the worker cannot store
    // rows until that transaction is committed.
    auto hold = std::make_unique<SqlTransaction>();
    const NotifyFuture running = vm.ApiSys();
    // The total is announced before any row is written, and while the lock is held downloadDone
    // stays 0 and no product is stored.
    QTRY_VERIFY(vm.downloadTotal > 0);
    QCOMPARE(vm.downloadTotal, expectedCounts.total);
    QCOMPARE(vm.downloadDone, 0);
    QVERIFY(vm.isLoading() && !running.isFinished());
    QCOMPARE(count("pos_products"), 0);
    // The secret is kept here, before the worker stores the rows.
    QCOMPARE(getSecretSetting("bill_api_secrect"), QStringLiteral("from-server"));
    // Committing and dropping the transaction releases the lock and lets the worker go on.
    hold->commit();
    hold.reset();

    const NotifyBack result = awaitFuture(running);
    QVERIFY2(result.status, qPrintable(result.message));
    // stored and skipped in the result data match the reference counts. The rows match column for
    // column, apart from the times set from the clock.
    QCOMPARE(result.data.toMap().value("stored").toInt(), expectedCounts.stored);
    QCOMPARE(result.data.toMap().value("skipped").toInt(), expectedCounts.skipped);
    QCOMPARE(storedRows(), expected);
    QCOMPARE(getSecretSetting("bill_api_secrect"), QStringLiteral("from-server"));
    QVERIFY(!vm.isLoading());
  }

  // A write of the window while the worker stores (a sale at the till) goes in between
  // two of the worker's slices, not after the whole download.
  void aWriteOfTheWindowGoesInBetweenSlices() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    storeToken(kNow);
    // 10000 products split the storing into many slices, leaving room for a write from this thread
    // before the last one.
    constexpr int kProducts = 10000;
    QByteArray products = "[";
    for (int i = 0; i < kProducts; ++i)
      products += QStringLiteral(R"(%1{"id":%2,"name":"P%2","sku":"S%2"})").arg(i ? "," : "").arg(i + 1).toUtf8();
    products += "]";
    server.reply(QStringLiteral("/api/pos"), 200, answer("[]", products));
    pos::ApiLoadViewModel vm;
    qint64 storedMeanwhile = -1;
    // Runs once, at the first change after progress passes 0. The insert waits for the worker's
    // current slice, and the product count at that moment is kept.
    connect(&vm, &ViewModel::changed, &vm, [&] {
      if (storedMeanwhile >= 0 || vm.downloadDone == 0) return;
      Sql::insert("pos_units", {{"name", "Cái"}});  // waits for the worker's slice
      storedMeanwhile = count("pos_products");
    });
    const NotifyBack result = awaitFuture(vm.ApiSys());
    QVERIFY2(result.status, qPrintable(result.message));
    // A count below 10000 shows that the unit insert went in between slices rather than after the
    // whole download.
    QVERIFY2(storedMeanwhile >= 0 && storedMeanwhile < kProducts, qPrintable(QString::number(storedMeanwhile)));
    QCOMPARE(count("pos_products"), kProducts);
    QCOMPARE(count("pos_units"), 1);
  }

  // A slice stores records until its time is up, at least one: with no time at all,
  // one record per slice, each committed, and the same rows as a store in one go.
  void aSliceStoresAtLeastOneRecord() {
    TestEnv env;
    const Json parsed = JsonUtil::parse(answer(R"([{"id":100,"user_id":4,"cart_items":[]}])",
                                               R"([{"id":10,"name":"A","sku":"A"},{"id":11,"name":"B","sku":"B"}])"));
    // The Job shares the parsed answer and is advanced by hand here; step returns true once every
    // record is done.
    PosDownload::Job job(std::make_shared<const Json>(parsed));
    // config 1 + categories 3 + products 2 + guests 2 + carts 1 = 9.
    QCOMPARE(job.counts().total, 1 + 3 + 2 + 2 + 1);
    int steps = 1;
    // With a time budget of 0 each step still stores exactly one record, so done rises by one per
    // call.
    while (!job.step(0)) {
      QCOMPARE(job.counts().done, steps);
      ++steps;
    }
    QCOMPARE(job.counts().done, job.counts().total);
    QCOMPARE(job.counts().stored, job.counts().total - 1);  // the customer without a server id
    QCOMPARE(count("pos_products"), 2);
    QCOMPARE(count("pos_carts"), 1);
    QCOMPARE(count("pos_categories"), 3);
  }

  void downloadStatusesAndNoToken() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    pos::ApiLoadViewModel vm;
    // Without a token record nothing is sent and loading is not left on.
    QCOMPARE(awaitFuture(vm.ApiSys()).message, QStringLiteral("user_not_login"));
    QVERIFY(server.requests().isEmpty() && !vm.isLoading());
    storeToken(kNow);
    server.reply(QStringLiteral("/api/pos"), 500, "{}");
    const NotifyBack failed = awaitFuture(vm.ApiSys());
    QCOMPARE(failed.message, QStringLiteral("error"));
    // A 500 comes back as the message error with the status code in data, and errorMessage shows
    // the code.
    QCOMPARE(failed.data.toInt(), 500);
    QCOMPARE(vm.errorMessage, QStringLiteral("❌ Lỗi API: 500"));
    server.reply(QStringLiteral("/api/pos"), 200, R"({"config":{}})");
    // An answer lacking categories is rejected with the missing part named.
    QCOMPARE(awaitFuture(vm.ApiSys()).message, QStringLiteral("Invalid answer: categories"));
  }

  void uploadSendsTheDocumentAsBody() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"pos_api_base_url", server.baseUrl()}});
    Sql::insert("pos_products", {{"name", "A"}, {"sku", "A1"}});
    pos::ApiLoadViewModel vm;
    // No token: nothing built, nothing sent.
    QFile::remove(env.path(QStringLiteral("tmp/korbi_backup.json")));
    QCOMPARE(awaitFuture(vm.uploadToServe()).message, QStringLiteral("user_not_login"));
    QVERIFY(server.requests().isEmpty() && !vm.isUploading);

    // A token that expired one second ago is still sent as Bearer.
    storeToken(kNow - 1);
    server.reply(QStringLiteral("/api/pos/import"), 200, "{}");
    const NotifyBack sent = awaitFuture(vm.uploadToServe());
    QCOMPARE(sent.message, QStringLiteral("data_synchronization"));
    QVERIFY(!vm.isUploading);
    const FakeServer::Request request = server.lastRequest();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer POS-TOKEN"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    // The request body is the backup document: version 1, with the one pos_products row inserted
    // above.
    const Json body = JsonUtil::parse(request.body);
    QCOMPARE(body["version"].get<int>(), 1);
    QCOMPARE(body["tables"]["pos_products"].size(), size_t(1));

    // 201 is not taken as success: the message is error and the status goes in data.
    server.reply(QStringLiteral("/api/pos/import"), 201, "{}");
    const NotifyBack created = awaitFuture(vm.uploadToServe());
    QVERIFY(!created.status);
    QCOMPARE(created.message, QStringLiteral("error"));
    QCOMPARE(created.data.toInt(), 201);
  }
};

POS_TEST(ApiLoadViewModelTest)
#include "api_load_view_model_test.moc"
