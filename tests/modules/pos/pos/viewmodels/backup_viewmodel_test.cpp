#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "config/async.h"
#include "config/clock.h"
#include "config/database_helper.h"
#include "config/json.h"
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
  Sql::insert(QStringLiteral("pos_products"),
              {{"name", QStringLiteral("Ốp lưng \"Galaxy\"\n")}, {"sku", "OP-1"}, {"search_slug", "op lung galaxy"},
               {"price_in", 12000.0}, {"price", 15000.5}, {"alert_quantity", 3}});
  const qint64 cart = Sql::insert(QStringLiteral("pos_carts"), {{"name", "HD-1"}, {"user_id", 7}, {"total", 30000.0},
                                                                {"quantity", 2.0}, {"vat_percent", 10}, {"note", QVariant()}});
  Sql::insert(QStringLiteral("pos_cart_items"), {{"cart_id", cart}, {"name", "Ốp lưng"}, {"quantity", 2}, {"price", 15000.0}});
  Sql::insert(QStringLiteral("pos_bills"), {{"cart_id", cart}, {"type", "out"}, {"total", 30000.0}});
  Sql::insert(QStringLiteral("pos_guests"), {{"name", "Chị Lan"}, {"phone", ""}});
  Sql::insert(QStringLiteral("settings"), {{"name", "company_name"}, {"code", "company_name"}, {"value", "Cửa hàng"}});
  Sql::insert(QStringLiteral("settings"),
              {{"name", "email_password_app"}, {"code", "email_password_app"}, {"value", "abcd efgh ijkl mnop"}});
}

QString buildFile() {
  const std::optional<QString> file = awaitFuture(BackupViewmodel::prepareInternalFile());
  if (!file) return {};
  return *file;
}

Json readJson(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return JsonUtil::parse(f.readAll());
}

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
  QString all = Sql::scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                           "WHERE type = 'index' ORDER BY name)")).toString() + QLatin1Char('\n');
  for (const char* table : {"pos_products", "pos_carts", "pos_cart_items", "pos_bills", "pos_guests", "settings"}) {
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
  void cleanup() { Clock::setSource({}); }

  void documentKeepsOrderKindsAndNoSecret() {
    TestEnv env;
    seed();
    // 2026-03-05 08:09:10.042 local time.
    const QDateTime moment(QDate(2026, 3, 5), QTime(8, 9, 10, 42));
    Clock::setSource([moment] { return moment.toMSecsSinceEpoch(); });
    const QString path = buildFile();
    QCOMPARE(path, BackupViewmodel::temporaryFilePath());
    QVERIFY(path.endsWith(QStringLiteral("/korbi_backup.json")));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.startsWith("{\"version\":1,\"date\":\"2026-03-05T08:09:10.042\",\"tables\":{"));
    QVERIFY(!text.contains("abcd efgh"));
    QVERIFY(!text.contains('\n'));  // no indentation, and the product name's line break escaped

    const Json doc = JsonUtil::parse(text);
    QStringList keys;
    for (auto it = doc["tables"].begin(); it != doc["tables"].end(); ++it) keys << JsonUtil::str(it.key());
    QCOMPARE(keys, BackupViewmodel::tables());

    const Json& product = doc["tables"]["pos_products"][0];
    QCOMPARE(JsonUtil::str(product["name"].get<std::string>()), QStringLiteral("Ốp lưng \"Galaxy\"\n"));
    QVERIFY(product["id"].is_number_integer());
    QVERIFY(product["alert_quantity"].is_number_integer());
    QVERIFY(product["price_in"].is_number_float());  // 12000.0 stays a real
    QCOMPARE(product["price"].get<double>(), 15000.5);
    QVERIFY(product["description"].is_null());
    QVERIFY(product.contains("content"));  // every column, null or not
    QCOMPARE(JsonUtil::str(doc["tables"]["pos_guests"][0]["phone"].get<std::string>()), QString());

    for (const Json& row : doc["tables"]["settings"]) {
      if (row["code"] == "email_password_app") QCOMPARE(JsonUtil::str(row["value"].get<std::string>()), QString());
      if (row["code"] == "company_name") QCOMPARE(JsonUtil::str(row["value"].get<std::string>()), QStringLiteral("Cửa hàng"));
    }
  }

  void roundTripRestoresEveryRowAndTheSearch() {
    TestEnv env;
    seed();
    const QString before = snapshot();
    const QString path = buildFile();
    QVERIFY(!path.isEmpty());
    const QString kept = env.path(QStringLiteral("kept.json"));
    QVERIFY(QFile::copy(path, kept));

    Sql::exec(QStringLiteral("DELETE FROM pos_carts"));
    Sql::exec(QStringLiteral("UPDATE pos_products SET name = 'khác', sku = 'X', search_slug = 'khac'"));
    Sql::insert(QStringLiteral("pos_guests"), {{"name", "Anh Minh"}});
    QVERIFY(snapshot() != before);

    const NotifyBack result = BackupViewmodel::handleRestore(kept);
    QVERIFY2(result.status, qPrintable(result.message));
    QCOMPARE(result.message, QStringLiteral("restore_success"));
    // The secret's row comes back empty: its value lives in the secure store.
    QString expected = before;
    expected.replace(QStringLiteral("abcd efgh ijkl mnop"), QString());
    QCOMPARE(snapshot(), expected);
    QCOMPARE(ProductModel::searchByKeyword(QStringLiteral("OP-1")).size(), 1);
    QCOMPARE(ProductModel::searchByKeyword(QStringLiteral("khac")).size(), 0);
  }

  void documentNamingOnlySalesKeepsTheRest() {
    TestEnv env;
    seed();
    const QString path = writeFile(
        env, R"({"version":1,"tables":{"pos_carts":[{"id":40,"name":"HD-40","user_id":1,"total":5.5}]}})");
    const NotifyBack result = BackupViewmodel::handleRestore(path);
    QVERIFY(result.status);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT group_concat(id) FROM pos_carts")).toString(), QStringLiteral("40"));
    // The sale's lines and bills went with the old sales; other tables kept their rows.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_cart_items")).toInt(), 0);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_bills")).toInt(), 0);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_products")).toInt(), 1);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT total FROM pos_carts")).toDouble(), 5.5);
  }

  void emptyTablesChangeNothing() {
    TestEnv env;
    seed();
    const QString before = snapshot();
    const NotifyBack result = BackupViewmodel::handleRestore(writeFile(env, R"({"tables":{}})"));
    QCOMPARE(result.message, QStringLiteral("restore_success"));
    QCOMPARE(snapshot(), before);
  }

  void badDocumentsChangeNothing_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QString error = QStringLiteral("restore_error");
    // A good table first, so a late failure must undo a table already replaced.
    const QByteArray carts = R"("pos_carts":[{"id":9,"user_id":1}])";
    QTest::newRow("unknown table") << QByteArray("{\"tables\":{" + carts + ",\"no_such\":[]}}") << error;
    QTest::newRow("unknown column") << QByteArray("{\"tables\":{" + carts + ",\"pos_guests\":[{\"nope\":1}]}}") << error;
    QTest::newRow("row no object") << QByteArray("{\"tables\":{" + carts + ",\"pos_guests\":[1]}}") << error;
    QTest::newRow("table no list") << QByteArray("{\"tables\":{" + carts + ",\"pos_guests\":{}}}") << error;
    QTest::newRow("nested value") << QByteArray("{\"tables\":{" + carts + ",\"pos_guests\":[{\"name\":[1]}]}}") << error;
    QTest::newRow("broken insert") << QByteArray("{\"tables\":{" + carts + ",\"pos_guests\":[{\"name\":null}]}}") << error;
    QTest::newRow("cut off") << QByteArray("{\"tables\":{" + carts) << error;
    QTest::newRow("no json") << QByteArray("hello") << error;
    QTest::newRow("empty file") << QByteArray("") << error;
    QTest::newRow("tables no object") << QByteArray(R"({"tables":[]})") << error;
    QTest::newRow("sqlite table") << QByteArray(R"({"tables":{"sqlite_sequence":[]}})") << error;
    QTest::newRow("search index") << QByteArray(R"({"tables":{"pos_products_search":[]}})") << error;
    QTest::newRow("search shadow") << QByteArray(R"({"tables":{"pos_products_search_data":[]}})") << error;
    QTest::newRow("hostile name") << QByteArray("{\"tables\":{\"pos_carts\\\"; DROP TABLE pos_products; --\":[]}}")
                                  << error;
    QTest::newRow("hostile column")
        << QByteArray("{\"tables\":{\"pos_guests\":[{\"name\\\") VALUES (1); DROP TABLE pos_products; --\":\"x\"}]}}") << error;
    QTest::newRow("no tables") << QByteArray(R"({"version":1,"date":"x","other":{"tables":{}}})")
                               << QStringLiteral("File không đúng định dạng");
    QTest::newRow("top level list") << QByteArray(R"([{"tables":{}}])") << QStringLiteral("File không đúng định dạng");
  }
  void badDocumentsChangeNothing() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    TestEnv env;
    seed();
    const QString before = snapshot();
    const NotifyBack result = BackupViewmodel::handleRestore(writeFile(env, text));
    QVERIFY(!result.status);
    QCOMPARE(result.message, message);
    QCOMPARE(snapshot(), before);
    QCOMPARE(DatabaseHelper::instance().transactionDepth, 0);
  }

  void missingFileIsAnError() {
    TestEnv env;
    QCOMPARE(BackupViewmodel::handleRestore(env.path(QStringLiteral("none.json"))).message, QStringLiteral("restore_error"));
  }

  void saveCopiesTheDocumentOrReportsSaveError() {
    TestEnv env;
    seed();
    const QString path = buildFile();
    const QString target = env.path(QStringLiteral("downloads/shop.json"));
    QDir().mkpath(env.path(QStringLiteral("downloads")));
    QCOMPARE(BackupViewmodel::saveToDownloads(path, target).message, QStringLiteral("dowload_success"));
    QFile a(path), b(target);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
    // A cancelled dialog, and a folder that cannot be written.
    QCOMPARE(BackupViewmodel::saveToDownloads(path, QString()).message, QStringLiteral("save_error"));
    QCOMPARE(BackupViewmodel::saveToDownloads(path, env.path(QStringLiteral("no/such/dir/x.json"))).message,
             QStringLiteral("save_error"));
  }

  void shareHandsTheFileToTheMailComposer() {
    TestEnv env;
    const QByteArray oldPath = qgetenv("PATH");
    const QString bin = env.path(QStringLiteral("bin"));
    StandInScript composer(bin, QStringLiteral("xdg-email"), QStringLiteral("exit 0"));
    const QString file = buildFile();
    BackupViewmodel vm;
    qputenv("PATH", (bin + QLatin1Char(':')).toUtf8() + oldPath);
    const NotifyBack shared = awaitFuture(vm.shareBackupJson(file));
    // An argument list: the subject and body stay whole, blanks and all.
    const QString args = composer.argsLog();
    QCOMPARE(shared.message, QStringLiteral("dowload_success"));
    QCOMPARE(args, QStringLiteral("[--subject]\n[Sao lưu dữ liệu KORBI]\n[--body]\n[File sao lưu dữ liệu (.json)]\n"
                                  "[--attach]\n[%1]\n--\n")
                       .arg(file));

    StandInScript failing(env.path(QStringLiteral("failing")), QStringLiteral("xdg-email"), QStringLiteral("exit 3"));
    qputenv("PATH", env.path(QStringLiteral("failing")).toUtf8());
    QCOMPARE(awaitFuture(vm.shareBackupJson(file)).message, QStringLiteral("Không thể chia sẻ dữ liệu"));
    qputenv("PATH", env.path(QStringLiteral("empty")).toUtf8());
    QCOMPARE(awaitFuture(vm.shareBackupJson(file)).message, QStringLiteral("Không thể chia sẻ dữ liệu"));
    qputenv("PATH", oldPath);
  }
};

POS_TEST(BackupViewmodelTest)
#include "backup_viewmodel_test.moc"
