#include <QDir>
#include <QFile>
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
    DeliveryViewModel list;
    QVERIFY(list.deleteMultiple({1}).status);
    QVERIFY(!SecureStore::instance().containsKey(DeliveryModel::apiKeyStoreKey(1)));
    QVERIFY(!SecureStore::instance().containsKey(DeliveryModel::apiSecretStoreKey(1)));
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
    QCOMPARE(SecureStore::instance().readText(DeliveryModel::apiSecretStoreKey(1)), QStringLiteral("old-secret"));
    QCOMPARE(DeliveryModel::find(1)->apiKey, QStringLiteral("old-key"));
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
