/*
 * Tests the backup document end to end: building it from the shop database, restoring it, saving
 * it to a chosen path and sharing it by mail. Each test starts from a fresh TestEnv and usually a
 * small seeded shop. snapshot() turns every touched table and the index list into text, so
 * comparing it before and after proves whether a restore changed anything. Restores run through
 * BackupViewmodel::handleRestore or an instance's restore() and are awaited with awaitFuture.
 * Secret settings are checked in both places they can live: the settings table and the
 * SecureStore.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "config/async.h"
#include "config/clock.h"
#include "config/database_helper.h"
#include "config/json.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "config/search_indexes.h"
#include "config/sql.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "modules/pos/products/models/product_model.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// A small shop: one product, one sale with one line and one bill, two settings (one of
// them secret) and a customer with empty and missing values.
void seed() {
  // The name holds a double quote and a line break, so the written JSON must escape both and give
  // them back unchanged.
  Sql::insert(QStringLiteral("pos_products"),
              {{"name", QStringLiteral("Ốp lưng \"Galaxy\"\n")}, {"sku", "OP-1"}, {"search_slug", "op lung galaxy"},
               {"price_in", 12000.0}, {"price", 15000.5}, {"alert_quantity", 3}});
  // The sale's note is a null QVariant, so the document must write a null rather than drop the
  // column.
  const qint64 cart = Sql::insert(QStringLiteral("pos_carts"), {{"name", "HD-1"}, {"user_id", 7}, {"total", 30000.0},
                                                                {"quantity", 2.0}, {"vat_percent", 10}, {"note", QVariant()}});
  Sql::insert(QStringLiteral("pos_cart_items"), {{"cart_id", cart}, {"name", "Ốp lưng"}, {"quantity", 2}, {"price", 15000.0}});
  Sql::insert(QStringLiteral("pos_bills"), {{"cart_id", cart}, {"type", "out"}, {"total", 30000.0}});
  Sql::insert(QStringLiteral("pos_guests"), {{"name", "Chị Lan"}, {"phone", ""}});
  Sql::insert(QStringLiteral("settings"), {{"name", "company_name"}, {"code", "company_name"}, {"value", "Cửa hàng"}});
  // The value of this secret setting must never reach the document; later tests search the file
  // and the snapshot for it.
  Sql::insert(QStringLiteral("settings"),
              {{"name", "email_password_app"}, {"code", "email_password_app"}, {"value", "abcd efgh ijkl mnop"}});
}

// Returns an empty string when the build yields no file, which callers detect with isEmpty().
QString buildFile() {
  const std::optional<QString> file = awaitFuture(BackupViewmodel::prepareInternalFile());
  if (!file) return {};
  return *file;
}

// Every call writes to the same doc.json and truncates it, so each call replaces the previous
// document.
QString writeFile(const TestEnv& env, const QByteArray& text) {
  const QString path = env.path(QStringLiteral("doc.json"));
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text);
  return path;
}

// Every row of the tables a restore may touch and the indexes, as text: equal before and
// after means the database is unchanged.
QString snapshot() {
  // The first line lists all index names in sorted order, so a dropped or extra index changes the
  // snapshot even when no rows differ.
  QString all = Sql::scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                           "WHERE type = 'index' ORDER BY name)")).toString() + QLatin1Char('\n');
  for (const char* table : {"pos_products", "pos_carts", "pos_cart_items", "pos_bills", "pos_guests", "settings"}) {
    // Rows are ordered by id, so two snapshots of the same data give the same text whatever order
    // the restore inserted them in.
    for (const QVariantMap& row : Sql::select(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)))) {
      all += QLatin1String(table);
      for (auto it = row.begin(); it != row.end(); ++it)
        all += QStringLiteral("|%1=%2:%3").arg(it.key(), QString::fromLatin1(it.value().typeName()), it.value().toString());
      all += QLatin1Char('\n');
    }
  }
  return all;
}

}  // namespace

class BackupViewmodelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The clock source is reset after every test, so a fixed time set by one test never reaches the
  // next.
  void cleanup() { Clock::setSource({}); }

  void documentKeepsOrderKindsAndNoSecret() {
    TestEnv env;
    seed();
    // 2026-03-05 08:09:10.042 local time.
    const QDateTime moment(QDate(2026, 3, 5), QTime(8, 9, 10, 42));
    // The clock is fixed, so the document's date field is known exactly and can be matched in the
    // file's opening bytes.
    Clock::setSource([moment] { return moment.toMSecsSinceEpoch(); });
    const QString path = buildFile();
    // The build always writes to the single temporary path and returns it.
    QCOMPARE(path, BackupViewmodel::temporaryFilePath());
    QVERIFY(path.endsWith(QStringLiteral("/korbi_backup.json")));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The document must open with version, then the date in local time with milliseconds and no
    // zone, then tables, in that key order.
    QVERIFY(text.startsWith("{\"version\":1,\"date\":\"2026-03-05T08:09:10.042\",\"tables\":{"));
    QVERIFY(!text.contains("abcd efgh"));
    // The document is written on one line, so any newline byte would mean indentation or an
    // unescaped product name.
    QVERIFY(!text.contains('\n'));  // no indentation, and the product name's line break escaped

    const Json doc = JsonUtil::parse(text);
    QStringList keys;
    // Collects the table names in document order; the comparison needs them in exactly the order
    // BackupViewmodel::tables() lists them.
    for (auto it = doc["tables"].begin(); it != doc["tables"].end(); ++it) keys << JsonUtil::str(it.key());
    QCOMPARE(keys, BackupViewmodel::tables());

    const Json& product = doc["tables"]["pos_products"][0];
    QCOMPARE(JsonUtil::str(product["name"].get<std::string>()), QStringLiteral("Ốp lưng \"Galaxy\"\n"));
    // Number kinds are kept: integer columns stay JSON integers, and price_in's 12000.0 stays a
    // float rather than collapsing to 12000.
    QVERIFY(product["id"].is_number_integer());
    QVERIFY(product["alert_quantity"].is_number_integer());
    QVERIFY(product["price_in"].is_number_float());  // 12000.0 stays a real
    QCOMPARE(product["price"].get<double>(), 15000.5);
    QVERIFY(product["description"].is_null());
    // Columns that are null in the row, such as content, must still appear as keys.
    QVERIFY(product.contains("content"));  // every column, null or not
    // The guest's empty phone must come back as an empty string, not null.
    QCOMPARE(JsonUtil::str(doc["tables"]["pos_guests"][0]["phone"].get<std::string>()), QString());

    for (const Json& row : doc["tables"]["settings"]) {
      // The secret row is kept but its value is written empty, while a plain setting keeps its
      // text.
      if (row["code"] == "email_password_app") QCOMPARE(JsonUtil::str(row["value"].get<std::string>()), QString());
      if (row["code"] == "company_name") QCOMPARE(JsonUtil::str(row["value"].get<std::string>()), QStringLiteral("Cửa hàng"));
    }
  }

  // One build of the temporary document at a time: a second caller is given the file of
  // the build under way. A build counts the rows of its snapshot and each row written.
  void buildRunsOnceAndCountsItsRows() {
    TestEnv env;
    seed();
    // The first build is still running when the second call is made, so both futures must resolve
    // to the same temporary file.
    QFuture<std::optional<QString>> first = BackupViewmodel::prepareInternalFile();
    QVERIFY(BackupViewmodel::isBuilding());
    QFuture<std::optional<QString>> second = BackupViewmodel::prepareInternalFile();
    QCOMPARE(awaitFuture(first).value_or(QString()), BackupViewmodel::temporaryFilePath());
    QCOMPARE(awaitFuture(second).value_or(QString()), BackupViewmodel::temporaryFilePath());
    // Once both futures finish, the building flag must be cleared, or later builds would keep
    // joining a finished one.
    QVERIFY(!BackupViewmodel::isBuilding());

    qint64 rows = 0;
    for (const QString& table : BackupViewmodel::tables())
      rows += Sql::scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    // The seed adds at least 7 rows (1 product, 1 sale, 1 line, 1 bill, 1 guest, 2 settings); >=
    // allows rows the environment may already hold.
    QVERIFY(rows >= 7);
    QSqlDatabase db = DatabaseHelper::instance().database();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    BackupViewmodel::BuildProgress progress;
    // Writing into a memory buffer with a progress record checks that the counted total and the
    // written count both match the live row count.
    BackupViewmodel::prepareBackupJson(db, out, {}, QDateTime::currentDateTime(), &progress);
    QCOMPARE(progress.rowsTotal.load(), rows);
    QCOMPARE(progress.rowsWritten.load(), rows);
  }

  void roundTripRestoresEveryRowAndTheSearch() {
    TestEnv env;
    seed();
    const QString before = snapshot();
    const QString path = buildFile();
    QVERIFY(!path.isEmpty());
    const QString kept = env.path(QStringLiteral("kept.json"));
    QVERIFY(QFile::copy(path, kept));

    // The database is changed in three ways (sales deleted, product renamed, guest added), so a
    // correct restore must undo deletes, updates and inserts alike.
    Sql::exec(QStringLiteral("DELETE FROM pos_carts"));
    Sql::exec(QStringLiteral("UPDATE pos_products SET name = 'khác', sku = 'X', search_slug = 'khac'"));
    Sql::insert(QStringLiteral("pos_guests"), {{"name", "Anh Minh"}});
    QVERIFY(snapshot() != before);

    // Restoring from the copy means the result does not depend on the temporary file surviving the
    // changes.
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(kept));
    QVERIFY2(result.status, qPrintable(result.message));
    QCOMPARE(result.message, QStringLiteral("restore_success"));
    // The secret's row comes back empty: its value lives in the secure store.
    QString expected = before;
    // After a restore the secret's row holds an empty value, so the expected snapshot is the
    // original with only that text removed.
    expected.replace(QStringLiteral("abcd efgh ijkl mnop"), QString());
    QCOMPARE(snapshot(), expected);
    // The product search must find the restored SKU and no longer find the slug written by the
    // update, which shows the search data was rebuilt from the restored rows.
    QCOMPARE(ProductModel::searchByKeyword(QStringLiteral("OP-1")).size(), 1);
    QCOMPARE(ProductModel::searchByKeyword(QStringLiteral("khac")).size(), 0);
    // The indexes dropped for the rows' way in are all back, whole.
    QSqlDatabase db = DatabaseHelper::instance().database();
    QVERIFY(SearchIndexes::productIndexUsable(db));
    for (const QString& create : DatabaseHelper::lookupIndexStatements()) {
      if (!create.startsWith(QLatin1String("CREATE INDEX"))) continue;
      // Takes the sixth blank-separated word; for example, in "CREATE INDEX IF NOT EXISTS x ON
      // t(c)" that word is x.
      const QString name = create.section(QLatin1Char(' '), 5, 5);
      QVERIFY2(Sql::scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {name}).toInt() == 1,
               qPrintable(name));
    }
  }

  void documentNamingOnlySalesKeepsTheRest() {
    TestEnv env;
    seed();
    // The document names only pos_carts with one sale, id 40, so only that table and whatever
    // depends on it may change.
    const QString path = writeFile(
        env, R"({"version":1,"tables":{"pos_carts":[{"id":40,"name":"HD-40","user_id":1,"total":5.5}]}})");
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(path));
    QVERIFY(result.status);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT group_concat(id) FROM pos_carts")).toString(), QStringLiteral("40"));
    // The sale's lines and bills went with the old sales; other tables kept their rows.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_cart_items")).toInt(), 0);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_bills")).toInt(), 0);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_products")).toInt(), 1);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT total FROM pos_carts")).toDouble(), 5.5);
  }

  // The restore deletes the old parents while the look-ups of their children stay:
  // without them every deleted sale, order or picture is a pass over the whole child
  // table. A trigger notes, as each parent row goes, whether the look-up is there.
  void oldParentsGoThroughTheirChildLookups_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("index");
    QTest::newRow("sale lines") << "pos_carts" << "pos_cart_items" << "lookup_pos_cart_items_cart";
    QTest::newRow("invoices") << "pos_carts" << "pos_bills" << "lookup_pos_bills_cart";
    QTest::newRow("order lines") << "pos_cart_orders" << "pos_cart_item_orders" << "lookup_pos_cart_item_orders_cart";
    QTest::newRow("picture links") << "file_medias" << "media_relations" << "lookup_media_relations_media";
  }
  void oldParentsGoThroughTheirChildLookups() {
    QFETCH(QString, parent);
    QFETCH(QString, child);
    QFETCH(QString, index);
    TestEnv env;
    seed();
    // One order with one line and one picture with one link are added, so each parent table in the
    // data rows has exactly one row to delete.
    const qint64 order = Sql::insert(QStringLiteral("pos_cart_orders"), {{"name", "DH-1"}});
    Sql::insert(QStringLiteral("pos_cart_item_orders"), {{"cart_id", order}, {"name", "Ốp lưng"}});
    const qint64 picture = Sql::insert(QStringLiteral("file_medias"), {{"name", "a.png"}});
    Sql::insert(QStringLiteral("media_relations"), {{"media_id", picture}, {"object_model", "product"}, {"object_id", 1}});
    Sql::exec(QStringLiteral("CREATE TABLE lookup_seen (present INTEGER)"));
    // Before each parent row is deleted, the trigger stores 1 if the named index exists and 0 if
    // not.
    Sql::exec(QStringLiteral("CREATE TRIGGER note_lookup BEFORE DELETE ON %1 BEGIN INSERT INTO lookup_seen "
                             "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '%2'; END")
                  .arg(parent, index));

    // The parent table is listed with no rows, so the restore only deletes the existing parents
    // and inserts nothing.
    const QByteArray doc = QStringLiteral(R"({"tables":{"%1":[]}})").arg(parent).toUtf8();
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(writeFile(env, doc)));
    QVERIFY2(result.status, qPrintable(result.catchError));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM " + child).toInt(), 0);
    // One parent row means one trigger run, so exactly "1" shows the index was present at that
    // delete; "0" or "1,1" would fail.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT group_concat(present) FROM lookup_seen")).toString(), QStringLiteral("1"));
  }

  void emptyTablesChangeNothing() {
    TestEnv env;
    seed();
    const QString before = snapshot();
    // An empty tables object is a success that touches no table.
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(writeFile(env, R"({"tables":{}})")));
    QCOMPARE(result.message, QStringLiteral("restore_success"));
    QCOMPARE(snapshot(), before);
  }

  void badDocumentsChangeNothing_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("why");  // part of the reason shown under the message
    const QString error = QStringLiteral("restore_error");
    // A good table first, so a late failure must undo a table already replaced.
    const QByteArray carts = R"("pos_carts":[{"id":9,"user_id":1}])";
    // Every document built this way restores pos_carts first, so the later failure must also roll
    // back that replaced table.
    const auto doc = [&](const QByteArray& rest) { return QByteArray("{\"tables\":{" + carts + "," + rest + "}}"); };
    QTest::newRow("unknown table") << doc("\"no_such\":[]") << error << "Không có bảng no_such";
    QTest::newRow("unknown column") << doc(R"("pos_guests":[{"nope":1}])") << error << "cột nope";
    QTest::newRow("row no object") << doc(R"("pos_guests":[1])") << error << "dòng 1";
    QTest::newRow("table no list") << doc(R"("pos_guests":{})") << error << "pos_guests";
    QTest::newRow("nested value") << doc(R"("pos_guests":[{"name":[1]}])") << error << "cột name";
    // The document is cut off with no closing braces, so the JSON parser fails.
    QTest::newRow("cut off") << QByteArray("{\"tables\":{" + carts) << error << "JSON";
    QTest::newRow("no json") << QByteArray("hello") << error << "JSON";
    QTest::newRow("empty file") << QByteArray("") << error << "JSON";
    QTest::newRow("tables no object") << QByteArray(R"({"tables":[]})") << error << "tables";
    // Internal SQLite tables and the search index's tables are refused like unknown names.
    QTest::newRow("sqlite table") << QByteArray(R"({"tables":{"sqlite_sequence":[]}})") << error << "sqlite_sequence";
    QTest::newRow("search index") << QByteArray(R"({"tables":{"pos_products_search":[]}})") << error << "Không có bảng";
    QTest::newRow("search shadow") << QByteArray(R"({"tables":{"pos_products_search_data":[]}})") << error << "Không có bảng";
    // A table name carrying quotes and SQL text must be refused as unknown, not run, and
    // pos_products must stay intact as the snapshot check shows.
    QTest::newRow("hostile name") << QByteArray("{\"tables\":{\"pos_carts\\\"; DROP TABLE pos_products; --\":[]}}")
                                  << error << "Không có bảng";
    QTest::newRow("hostile column")
        << QByteArray("{\"tables\":{\"pos_guests\":[{\"name\\\") VALUES (1); DROP TABLE pos_products; --\":\"x\"}]}}")
        << error << "không có cột";
    // Values that do not fit their column's declared type.
    const QByteArray stock = R"("pos_inventory_movements":[{"product_id":1,"variant_id":1,"quantity":1},)";
    QTest::newRow("text as quantity") << doc(stock + R"({"product_id":1,"variant_id":1,"quantity":"nhiều"}])")
                                      << error << "Bảng pos_inventory_movements, dòng 2, cột quantity: cần một số nguyên";
    // 18446744073709551615 (2^64-1) and 9223372036854775808 (2^63) both exceed the largest signed
    // 64-bit integer, 9223372036854775807, so an integer column must refuse them.
    QTest::newRow("2^64-1 as quantity") << doc(stock + R"({"quantity":18446744073709551615}])") << error << "64 bit";
    QTest::newRow("2^63 as quantity") << doc(stock + R"({"quantity":9223372036854775808}])") << error << "64 bit";
    // A real such as 1e300 is far outside the signed 64-bit range, so it cannot become an integer
    // quantity.
    QTest::newRow("1e300 as quantity") << doc(stock + R"({"quantity":1e300}])") << error << "64 bit";
    QTest::newRow("-1e300 as quantity") << doc(stock + R"({"quantity":-1e300}])") << error << "64 bit";
    // The parser itself refuses a number beyond the range of a real.
    QTest::newRow("infinite price") << doc(R"("pos_products":[{"name":"A","price":1e400}])") << error << "JSON";
    QTest::newRow("text as price") << doc(R"("pos_products":[{"name":"A","price":"rẻ"}])") << error << "cần một số";
    QTest::newRow("beyond 64 bits as text") << doc(R"("pos_guests":[{"name":18446744073709551615}])") << error << "64 bit";
    QTest::newRow("null name") << doc(R"("pos_products":[{"name":null}])") << error << "không được để trống";
    // A fractional id such as 1.5 is refused, while the whole-valued 2.0 in valuesThatFitAreKept
    // is accepted.
    QTest::newRow("fraction as row id") << doc(R"("pos_guests":[{"id":1.5,"name":"A"}])") << error << "cột id";
    QTest::newRow("text as row id") << doc(R"("pos_guests":[{"id":"một","name":"A"}])") << error << "cột id";
    // 10 * 1024 * 1024 + 1 = 10485761 characters, one past the 10 MB limit; the number case is a 1
    // followed by 10485760 zeros, the same length.
    QTest::newRow("text over 10 MB") << doc("\"pos_guests\":[{\"name\":\"" + QByteArray(10 * 1024 * 1024 + 1, 'a') + "\"}]")
                                     << error << "10 MB";
    QTest::newRow("number over 10 MB") << doc("\"pos_guests\":[{\"name\":1" + QByteArray(10 * 1024 * 1024, '0') + "}]")
                                       << error << "10 MB";
    // tables appears only inside another object, so the document counts as the wrong format and
    // carries no reason text; the empty why matches any catchError.
    QTest::newRow("no tables") << QByteArray(R"({"version":1,"date":"x","other":{"tables":{}}})")
                               << QStringLiteral("File không đúng định dạng") << "";
    QTest::newRow("top level list") << QByteArray(R"([{"tables":{}}])") << QStringLiteral("File không đúng định dạng") << "";
  }
  void badDocumentsChangeNothing() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QFETCH(QString, why);
    TestEnv env;
    seed();
    const QString before = snapshot();
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(writeFile(env, text)));
    QVERIFY(!result.status);
    QCOMPARE(result.message, message);
    QVERIFY2(result.catchError.contains(why), qPrintable(result.catchError));
    // An unchanged snapshot shows that even the pos_carts already replaced earlier in the same
    // restore was rolled back.
    QCOMPARE(snapshot(), before);
    // Nothing of a secret went anywhere.
    QVERIFY(!SecureStore::instance().containsKey(secretSettingKey(QStringLiteral("email_password_app"))));
  }

  // What the program itself writes, and what a hand-edited document may sensibly hold,
  // goes in as SQLite would keep it.
  void valuesThatFitAreKept() {
    TestEnv env;
    // Values of mixed kinds for each column's type: integers for reals, reals with whole values, a
    // number for a text phone, a boolean, and both 64-bit extremes.
    const QString path = writeFile(env, R"({"tables":{
      "pos_carts":[{"id":1,"user_id":1}],
      "pos_bills":[{"id":1,"type":"out","vat_amount":1500.5,"final_total":3.0,"total":7}],
      "pos_guests":[{"id":2.0,"name":"A","phone":901234567,"customer_rating":true}],
      "pos_products":[{"id":1,"name":"B","price":18446744073709551615,"alert_quantity":-9223372036854775808}]}})");
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(path));
    QVERIFY2(result.status, qPrintable(result.catchError));
    const QVariantMap bill = *Sql::selectOne(QStringLiteral(
        "SELECT vat_amount, typeof(final_total) AS ft, final_total, typeof(total) AS t FROM pos_bills"));
    QCOMPARE(bill.value("vat_amount").toDouble(), 1500.5);
    // The stored types follow each column's declared type: final_total's 3.0 is expected back as
    // the integer 3, and total's 7 as a real.
    QCOMPARE(bill.value("ft").toString(), QStringLiteral("integer"));
    QCOMPARE(bill.value("final_total").toLongLong(), 3);
    QCOMPARE(bill.value("t").toString(), QStringLiteral("real"));
    const QVariantMap guest = *Sql::selectOne(QStringLiteral(
        "SELECT id, typeof(phone) AS pt, phone, customer_rating FROM pos_guests"));
    QCOMPARE(guest.value("id").toLongLong(), 2);
    // The phone number 901234567 is stored as the text "901234567", and true is stored as 1.
    QCOMPARE(guest.value("pt").toString(), QStringLiteral("text"));
    QCOMPARE(guest.value("phone").toString(), QStringLiteral("901234567"));
    QCOMPARE(guest.value("customer_rating").toLongLong(), 1);
    const QVariantMap product = *Sql::selectOne(QStringLiteral("SELECT price, alert_quantity FROM pos_products"));
    // 2^64-1 does not fit an integer but is accepted into the real price column, while the
    // smallest signed 64-bit value fits alert_quantity exactly.
    QCOMPARE(product.value("price").toDouble(), 18446744073709551615.0);
    QCOMPARE(product.value("alert_quantity").toLongLong(), std::numeric_limits<qint64>::min());
  }

  // A secret setting's row is stored empty and its value moves to the secure store; an
  // empty one (as the program writes them) keeps what the store holds.
  void secretSettingsMoveToTheStore() {
    TestEnv env;
    seed();
    // The store already holds "kept" for this key, and the document's empty value for it must
    // leave that in place.
    QVERIFY(SecureStore::instance().write(secretSettingKey(QStringLiteral("shop_api_screct")), QStringLiteral("kept")));
    const QString path = writeFile(env, R"({"tables":{"settings":[
      {"name":"email_password_app","code":"email_password_app","value":"mật khẩu mới"},
      {"name":"shop_api_screct","code":"shop_api_screct","value":""},
      {"name":"bill_api_secrect","code":"bill_api_secrect","value":12345},
      {"name":"company_name","code":"company_name","value":"Cửa hàng B"}]}})");
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(path));
    QVERIFY2(result.status, qPrintable(result.catchError));
    QCOMPARE(getSecretSetting(QStringLiteral("email_password_app")), QStringLiteral("mật khẩu mới"));
    QCOMPARE(getSecretSetting(QStringLiteral("shop_api_screct")), QStringLiteral("kept"));
    // A numeric secret value such as 12345 is stored in the secure store as the text "12345".
    QCOMPARE(getSecretSetting(QStringLiteral("bill_api_secrect")), QStringLiteral("12345"));
    // Every secret row is left with an empty value, while company_name takes the document's text.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT group_concat(code || '=' || value, ';') FROM "
                                        "(SELECT code, value FROM settings ORDER BY id)")).toString(),
             QStringLiteral("email_password_app=;shop_api_screct=;bill_api_secrect=;company_name=Cửa hàng B"));
  }

  // A store that cannot keep the document's secrets fails the restore (kept from its
  // worker) and changes nothing, neither the tables nor the store.
  void secretsTheStoreCannotKeepChangeNothing() {
    TestEnv env;
    seed();
    QVERIFY(SecureStore::instance().write(secretSettingKey(QStringLiteral("email_password_app")), QStringLiteral("cũ")));
    const QString before = snapshot();
    // Replacing the store's data file with a directory that has a subdirectory makes the store's
    // next write fail.
    const QString data = env.path(QStringLiteral("secure/secure_store.bin"));
    QVERIFY(QFile::remove(data));
    QVERIFY(QDir().mkpath(data + QStringLiteral("/blocked")));
    const QString path = writeFile(env, R"({"tables":{"settings":[
      {"name":"email_password_app","code":"email_password_app","value":"mới"}]}})");
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(path));
    QVERIFY(!result.status);
    QCOMPARE(result.message, QStringLiteral("restore_error"));
    QVERIFY2(result.catchError.contains(QStringLiteral("Kho bảo mật")), qPrintable(result.catchError));
    QCOMPARE(snapshot(), before);
    // The store still holds the old value, so the failed restore wrote nothing to it.
    QCOMPARE(getSecretSetting(QStringLiteral("email_password_app")), QStringLiteral("cũ"));
  }

  // The restore runs on its worker while the caller's thread goes on; a second one is
  // refused until it ends, and the shared connection then reads the restored rows.
  void restoreRunsOnAWorkerOneAtATime() {
    TestEnv env;
    seed();
    QByteArray text = "{\"tables\":{\"pos_guests\":[";
    // 20000 guest rows keep the restore running long enough for the checks below to see it in
    // progress.
    for (int i = 1; i <= 20000; ++i) text += (i > 1 ? "," : "") + QStringLiteral("{\"id\":%1,\"name\":\"Khách %1\"}").arg(i).toUtf8();
    text += "]}}";
    const QString path = writeFile(env, text);
    BackupViewmodel first, second;
    int notified = 0;
    connect(&first, &ViewModel::changed, [&] { ++notified; });
    // restore() returns at once with the work on a worker thread, so both the instance and the
    // static flag report it as running.
    NotifyFuture running = first.restore(path);
    QVERIFY(first.isLoading());
    QVERIFY(BackupViewmodel::isRestoring());
    // A second restore while one runs is refused at once, and its loading flag never turns on.
    const NotifyBack refused = awaitFuture(second.restore(path));
    QCOMPARE(refused.message, QStringLiteral("restore_in_progress"));
    QVERIFY(!second.isLoading());
    const NotifyBack done = awaitFuture(running);
    QVERIFY2(done.status, qPrintable(done.catchError));
    QVERIFY(!first.isLoading() && !BackupViewmodel::isRestoring());
    QVERIFY(notified > 0);
    // Progress fields end at the full count: 20000 rows and every byte of the file, read and total
    // alike.
    QCOMPARE(first.restoredRows, 20000);
    QCOMPARE(first.restoreBytesRead, qint64(text.size()));
    QCOMPARE(first.restoreBytesTotal, qint64(text.size()));
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_guests")).toInt(), 20000);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT name FROM pos_guests WHERE id = 20000")).toString(), QStringLiteral("Khách 20000"));
    // The next restore may start.
    QCOMPARE(awaitFuture(second.restore(path)).message, QStringLiteral("restore_success"));
  }

  void missingFileIsAnError() {
    TestEnv env;
    // A file that does not exist gives the generic restore_error message.
    QCOMPARE(awaitFuture(BackupViewmodel::handleRestore(env.path(QStringLiteral("none.json")))).message, QStringLiteral("restore_error"));
  }

  void saveCopiesTheDocumentOrReportsSaveError() {
    TestEnv env;
    seed();
    const QString path = buildFile();
    const QString target = env.path(QStringLiteral("downloads/shop.json"));
    QDir().mkpath(env.path(QStringLiteral("downloads")));
    // The success message is spelled "dowload_success", matching the string the code returns.
    QCOMPARE(BackupViewmodel::saveToDownloads(path, target).message, QStringLiteral("dowload_success"));
    QFile a(path), b(target);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
    // A cancelled dialog, and a folder that cannot be written.
    QCOMPARE(BackupViewmodel::saveToDownloads(path, QString()).message, QStringLiteral("save_error"));
    QCOMPARE(BackupViewmodel::saveToDownloads(path, env.path(QStringLiteral("no/such/dir/x.json"))).message,
             QStringLiteral("save_error"));
  }

  void defaultFileNameIsNeverHidden_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("name");
    // The company name is lowercased and stripped of accents to form the file name.
    QTest::newRow("company") << "Cửa Hàng Số 1" << "cua hang so 1.json";
    QTest::newRow("none") << "" << "korbi_backup.json";
    // Names left empty once blanks or dots are removed fall back to the fixed default name.
    QTest::newRow("blanks") << "   " << "korbi_backup.json";
    QTest::newRow("dots") << "..." << "korbi_backup.json";
    // Dots and path separators are removed, so "../Shop/A" becomes "shop a" and cannot reach
    // another folder.
    QTest::newRow("path") << "../Shop/A" << "shop a.json";
  }
  void defaultFileNameIsNeverHidden() {
    QFETCH(QString, company);
    QFETCH(QString, name);
    QCOMPARE(BackupViewmodel::defaultFileName(company), name);
  }

  void shareHandsTheFileToTheMailComposer() {
    TestEnv env;
    const QByteArray oldPath = qgetenv("PATH");
    const QString bin = env.path(QStringLiteral("bin"));
    StandInScript composer(bin, QStringLiteral("xdg-email"), QStringLiteral("exit 0"));
    const QString file = buildFile();
    BackupViewmodel vm;
    // The bin folder is put first on PATH, so the xdg-email script there is the one that runs.
    qputenv("PATH", (bin + QLatin1Char(':')).toUtf8() + oldPath);
    const NotifyBack shared = awaitFuture(vm.shareBackupJson(file));
    // An argument list: the subject and body stay whole, blanks and all.
    const QString args = composer.argsLog();
    QCOMPARE(shared.message, QStringLiteral("dowload_success"));
    // Each argument appears on its own bracketed line, so a subject or body split at its blanks
    // would show up as extra lines.
    QCOMPARE(args, QStringLiteral("[--subject]\n[Sao lưu dữ liệu KORBI]\n[--body]\n[File sao lưu dữ liệu (.json)]\n"
                                  "[--attach]\n[%1]\n--\n")
                       .arg(file));

    // A composer that exits with status 3, and a PATH where no composer can be found, both produce
    // the same share-failure message.
    StandInScript failing(env.path(QStringLiteral("failing")), QStringLiteral("xdg-email"), QStringLiteral("exit 3"));
    qputenv("PATH", env.path(QStringLiteral("failing")).toUtf8());
    QCOMPARE(awaitFuture(vm.shareBackupJson(file)).message, QStringLiteral("Không thể chia sẻ dữ liệu"));
    qputenv("PATH", env.path(QStringLiteral("empty")).toUtf8());
    QCOMPARE(awaitFuture(vm.shareBackupJson(file)).message, QStringLiteral("Không thể chia sẻ dữ liệu"));
    // PATH is restored so later tests find their programs.
    qputenv("PATH", oldPath);
  }
};

POS_TEST(BackupViewmodelTest)
#include "backup_viewmodel_test.moc"
