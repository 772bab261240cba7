#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "config/database_helper.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/pos/delivery/models/delivery_model.h"
#include "modules/pos/delivery/viewmodels/delivery_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Carriers on a real database, their credentials in the secure store.
class DeliveryModelTest : public QObject {
  Q_OBJECT

  static DeliveryModel carrier(const QString& name) {
    DeliveryModel d;
    d.name = name;
    d.apiUrl = QStringLiteral("https://ship.example/api");
    d.apiKey = QStringLiteral("KEY-7f3a91");
    d.apiSecret = QStringLiteral("SECRET-c0ffee42");
    return d;
  }
  // Every byte the database has on disk: the file and its write-ahead log.
  static QByteArray databaseBytes() {
    QByteArray bytes;
    const QString path = DatabaseHelper::instance().databasePath();
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
      QFile f(file);
      if (f.open(QIODevice::ReadOnly)) bytes += f.readAll();
    }
    return bytes;
  }

 private Q_SLOTS:
  void credentialsStayOutOfTheTable() {
    TestEnv env;
    DeliveryModel d = carrier(QStringLiteral("Giao Nhanh"));
    AddDeliveryViewModel add;
    const NotifyBack saved = add.saveData(d);
    QVERIFY(saved.status);
    QCOMPARE(saved.message, QStringLiteral("save_success"));
    const auto row = *Sql::selectOne("SELECT * FROM pos_deliveries WHERE id = 1");
    QVERIFY(row["api_key"].isNull());
    QVERIFY(row["api_secret"].isNull());
    QVERIFY(!databaseBytes().contains("KEY-7f3a91"));
    QVERIFY(!databaseBytes().contains("SECRET-c0ffee42"));

    const DeliveryModel back = *DeliveryModel::find(1);
    QCOMPARE(back.apiKey, QStringLiteral("KEY-7f3a91"));
    QCOMPARE(back.apiSecret, QStringLiteral("SECRET-c0ffee42"));
    QCOMPARE(back.apiUrl, QStringLiteral("https://ship.example/api"));

    // Deleting the carrier deletes its secrets.
    const QString ref = *back.credentialRef;
    QCOMPARE(ref.size(), 32);
    QVERIFY(SecureStore::instance().containsKey(DeliveryModel::apiKeyStoreKey(ref)));
    DeliveryViewModel list;
    QVERIFY(list.deleteMultiple({1}).status);
    QVERIFY(!SecureStore::instance().containsKey(DeliveryModel::apiKeyStoreKey(ref)));
    QVERIFY(!SecureStore::instance().containsKey(DeliveryModel::apiSecretStoreKey(ref)));
  }

  void plainValueOfAnOlderFileIsReadAndMoved() {
    TestEnv env;
    Sql::exec("INSERT INTO pos_deliveries (name, api_key, api_secret, is_default) VALUES ('Cũ', 'old-key', 'old-secret', '1')");
    DeliveryModel old = DeliveryModel::getPage().first();
    QCOMPARE(old.apiKey, QStringLiteral("old-key"));
    QCOMPARE(old.apiSecret, QStringLiteral("old-secret"));
    QVERIFY(old.isDefault);
    DeliveryModel::save(old);
    const auto row = *Sql::selectOne("SELECT * FROM pos_deliveries WHERE id = 1");
    QVERIFY(row["api_key"].isNull());
    QVERIFY(row["api_secret"].isNull());
    QCOMPARE(SecureStore::instance().readText(DeliveryModel::apiSecretStoreKey(*old.credentialRef)),
             QStringLiteral("old-secret"));
    QCOMPARE(DeliveryModel::find(1)->apiKey, QStringLiteral("old-key"));
  }

  // After the database is replaced, local ids come back for other carriers: no entry of
  // the secure store is ever read for a row it was not stored for.
  void replacedDatabaseNeverReadsAnotherCarriersCredentials() {
    TestEnv env;
    DeliveryModel first = carrier(QStringLiteral("Giao Nhanh"));
    DeliveryModel::save(first);
    const QString firstRef = *first.credentialRef;
    // An entry an older version kept under the bare local id.
    SecureStore::instance().write(DeliveryModel::legacyApiKeyStoreKey(1), QStringLiteral("LEGACY-KEY"));

    // A restore brings another carrier under local id 1: without a reference, and one
    // whose reference was made elsewhere.
    Sql::exec("DELETE FROM pos_deliveries");
    Sql::exec("INSERT INTO pos_deliveries (id, name) VALUES (1, 'Khác')");
    Sql::exec("INSERT INTO pos_deliveries (id, name, credential_ref) VALUES (2, 'Xa', 'ffeeddccbbaa99887766554433221100')");
    const DeliveryModel other = *DeliveryModel::find(1);
    QVERIFY(!other.apiKey);
    QVERIFY(!other.apiSecret);
    QVERIFY(!DeliveryModel::find(2)->apiKey);

    // Its first save gives it a reference of its own and drops the untrusted entry; the
    // caller's record cannot lend it the first carrier's reference.
    DeliveryModel edited = other;
    edited.credentialRef = firstRef;
    edited.apiKey = QStringLiteral("KEY-other");
    DeliveryModel::save(edited);
    QVERIFY(*edited.credentialRef != firstRef);
    QCOMPARE(DeliveryModel::find(1)->apiKey, QStringLiteral("KEY-other"));
    QVERIFY(!DeliveryModel::find(1)->apiSecret);
    QVERIFY(!SecureStore::instance().containsKey(DeliveryModel::legacyApiKeyStoreKey(1)));
    QCOMPARE(SecureStore::instance().readText(DeliveryModel::apiKeyStoreKey(firstRef)), QStringLiteral("KEY-7f3a91"));
  }

  void olderFileGetsTheReferenceColumn() {
    TestEnv env;
    Sql::exec("INSERT INTO pos_deliveries (name) VALUES ('A')");
    DatabaseHelper::instance().close();
    {
      // A file made before the column existed.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older_file"));
      db.setDatabaseName(DatabaseHelper::instance().databasePath());
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.exec("ALTER TABLE pos_deliveries DROP COLUMN credential_ref"));
      q.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older_file"));
    DeliveryModel a = *DeliveryModel::find(1);
    QVERIFY(!a.credentialRef);
    a.apiKey = QStringLiteral("K");
    DeliveryModel::save(a);
    QCOMPARE(DeliveryModel::find(1)->apiKey, QStringLiteral("K"));
  }

  void serverFormKeepsItsKeyOrder() {
    DeliveryModel d = carrier(QStringLiteral("Giao Nhanh"));
    d.id = 3;
    d.idBackend = 70;
    d.isDefault = true;
    const Json api = d.toApiMap();
    QCOMPARE(QString::fromStdString(api.dump()),
             QStringLiteral(R"({"id":70,"name":"Giao Nhanh","description":null,"api_url":"https://ship.example/api",)"
                            R"("api_key":"KEY-7f3a91","api_secret":"SECRET-c0ffee42","is_default":true})"));
  }

  void failingSecretWriteLeavesNoRow() {
    TestEnv env;
    DeliveryModel first = carrier(QStringLiteral("Một"));
    DeliveryModel::save(first);
    // The store's data file cannot be replaced any more.
    const QString data = env.path("secure/secure_store.bin");
    QVERIFY(QFile::remove(data));
    QVERIFY(QDir().mkpath(data + "/blocked"));
    AddDeliveryViewModel add;
    const NotifyBack failed = add.saveData(carrier(QStringLiteral("Hai")));
    QVERIFY(!failed.status);
    QCOMPARE(failed.message, QStringLiteral("save_error"));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_deliveries").toInt(), 1);
    // An edit whose new secret cannot be stored leaves the row as it was.
    first.name = QStringLiteral("Đổi tên");
    first.apiSecret = QStringLiteral("SECRET-new");
    QVERIFY(!add.saveData(first).status);
    QCOMPARE(Sql::scalar("SELECT name FROM pos_deliveries WHERE id = 1").toString(), QStringLiteral("Một"));
  }

  void editKeepsBothIdsAndTheInsertTime() {
    TestEnv env;
    Sql::exec("INSERT INTO pos_deliveries (id_backend, name, is_default, updated_at) VALUES (55, 'A', 1, '2024-01-01 08:00:00')");
    DeliveryModel a = *DeliveryModel::find(1);
    a.name = QStringLiteral("A mới");
    a.description = QStringLiteral("Nội thành");
    DeliveryModel b = carrier(QStringLiteral("B"));
    b.isDefault = true;
    DeliveryModel::save(a);
    DeliveryModel::save(b);
    const auto row = *Sql::selectOne("SELECT * FROM pos_deliveries WHERE id = 1");
    QCOMPARE(row["id_backend"].toInt(), 55);
    QCOMPARE(row["name"].toString(), QStringLiteral("A mới"));
    QCOMPARE(row["updated_at"].toString(), QStringLiteral("2024-01-01 08:00:00"));
    // Several defaults at once: saving one never changes another.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_deliveries WHERE is_default = 1").toInt(), 2);
    QCOMPARE(*b.id, 2);
  }

  void listHoldsTheTwentyNewestAndFiltersByFoldedName() {
    TestEnv env;
    for (int i = 1; i <= 22; ++i) Sql::insert("pos_deliveries", {{"name", QStringLiteral("Hãng %1").arg(i)}});
    Sql::insert("pos_deliveries", {{"name", QStringLiteral("Giao Hàng Tiết Kiệm")}});
    DeliveryViewModel vm;
    vm.keyword = QStringLiteral("x");
    vm.loadDatas();
    QCOMPARE(vm.keyword, QString());
    QCOMPARE(vm.deliveries.size(), 20);
    QCOMPARE(*vm.deliveries.first().id, 23);
    vm.setKeyword(QStringLiteral("tiet kiem"));
    QCOMPARE(vm.shown().size(), 1);
    vm.setKeyword(QStringLiteral("HÃNG 2"));
    QCOMPARE(vm.shown().size(), 3);  // 22, 21 and 20: "Hãng 2" itself is not among the newest 20
  }
};

POS_TEST(DeliveryModelTest)
#include "delivery_model_test.moc"
