/*
 * Checks AdvModel's storage of downloaded advertisements in the advs table and its reading back by
 * place. saveAll checks every item, gets each picture through the saver it is handed, and writes
 * the rows. It returns a null string on success and an error text otherwise. An existing row of
 * the same name and place is rewritten instead of duplicated. storeRows is also driven directly
 * against a write held on another worker. The helpers read rows by name and count them with plain
 * SQL.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "config/app_paths.h"
#include "config/async.h"
#include "config/sql.h"
#include "modules/advs/models/adv_model.h"
#include "modules/galleries/viewmodels/create_thumbnail_viewmodel.h"
#include "support/fake_server.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// Builds a download item with the keys saveAll reads: id, name, object_model, image_serve and
// image.
QVariantMap item(int id, const QString& name, const QString& place, const QString& serve, const QString& image) {
  return {{"id", id}, {"name", name}, {"object_model", place}, {"image_serve", serve}, {"image", image}};
}
QVariantMap rowNamed(const QString& name) {
  // Gives the row of that name with the lowest id, or an empty map when there is none.
  return Sql::select(QStringLiteral("SELECT * FROM advs WHERE name = ? ORDER BY id"), {name}).value(0);
}
int count() { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM advs")).toInt(); }
// The pictures module's saver, as the advertisements' view model hands it over.
const AdvModel::PictureSaver kSaveAdvPicture = &galleries::CreateThumbnailViewmodel::saveImageAdv;
}  // namespace

// Advertisements stored from the download and read back for a place.
class AdvModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void saveAllStoresRowsWithTheirPictures() {
    TestEnv env;
    FakeServer pictures;
    // Every request is answered with the same bytes, so the saved file can be compared with them.
    pictures.setHandler([](const FakeServer::Request&) { return FakeServer::Response{200, "JPEGDATA", "image/jpeg"}; });
    QVariantMap first = item(41, QStringLiteral("Giảm giá iPhone"), QStringLiteral("POS"), pictures.baseUrl(), QStringLiteral("/advs/Banner.PNG"));
    first.insert("description", "<b>-10%</b>");
    first.insert("object_id", 5);
    first.insert("url", "https://shop.example/sale");
    first.insert("serve_url", "https://cdn.example");
    first.insert("start_date", "2026-03-01T08:00:00");
    first.insert("end_date", "not a date");
    const QString error = awaitFuture(AdvModel::saveAll({first}, kSaveAdvPicture));
    QVERIFY2(error.isNull(), qPrintable(error));

    // The picture address is image_serve + "/app" + image. The file lands under the app support
    // folder at the image path, with its case kept.
    QCOMPARE(pictures.lastRequest().path, QStringLiteral("/app/advs/Banner.PNG"));
    const QVariantMap row = rowNamed(QStringLiteral("Giảm giá iPhone"));
    const QString picture = AppPaths::appSupportDir() + QStringLiteral("/advs/Banner.PNG");
    QCOMPARE(row["image"].toString(), picture);
    QFile saved(picture);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("JPEGDATA"));
    QCOMPARE(row["description"].toString(), QStringLiteral("<b>-10%</b>"));
    QCOMPARE(row["object_model"].toString(), QStringLiteral("POS"));
    QCOMPARE(row["object_id"].toString(), QStringLiteral("5"));
    QCOMPARE(row["url"].toString(), QStringLiteral("https://shop.example/sale"));
    QCOMPARE(row["serve_url"].toString(), QStringLiteral("https://cdn.example"));
    // The ISO "T" is stored as a space, to the second.
    QCOMPARE(row["start_date"].toString(), QStringLiteral("2026-03-01 08:00:00"));
    // A missing or unreadable date is stored as the time of storing.
    QVERIFY(QDateTime::fromString(row["end_date"].toString(), "yyyy-MM-dd HH:mm:ss").secsTo(QDateTime::currentDateTime()) < 60);
    // updated_at keeps milliseconds. The qWait before the second save lets the later stamp compare
    // greater as text.
    QVERIFY(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)")).match(row["updated_at"].toString()).hasMatch());
    // The item's id is not stored as id_backend.
    QVERIFY(row["id_backend"].isNull());

    // Stored again: the same row is rewritten in place.
    const qint64 id = row["id"].toLongLong();
    QTest::qWait(5);
    first.insert("description", "mới");
    QVERIFY(awaitFuture(AdvModel::saveAll({first}, kSaveAdvPicture)).isNull());
    QCOMPARE(count(), 1);
    const QVariantMap again = rowNamed(QStringLiteral("Giảm giá iPhone"));
    QCOMPARE(again["id"].toLongLong(), id);
    QCOMPARE(again["description"].toString(), QStringLiteral("mới"));
    QVERIFY(again["updated_at"].toString() > row["updated_at"].toString());
  }

  // Each picture is saved by the saver handed over, from the item's address, and its
  // path is the row's picture; with no saver nothing is stored.
  void picturesGoThroughTheHandedSaver() {
    TestEnv env;
    QStringList asked;
    // Records every address asked for and answers /saved/1, /saved/2 in order of call.
    const AdvModel::PictureSaver saver = [&asked](const QString& address) {
      asked << address;
      return readyFuture(QStringLiteral("/saved/%1").arg(asked.size()));
    };
    const QVariantList items = {item(1, "A", "POS", "http://files", "/a.jpg"), item(2, "B", "POS", "http://files", "/b.jpg")};
    QVERIFY(awaitFuture(AdvModel::saveAll(items, saver)).isNull());
    QCOMPARE(asked, QStringList({"http://files/app/a.jpg", "http://files/app/b.jpg"}));
    QCOMPARE(rowNamed(QStringLiteral("B"))["image"].toString(), QStringLiteral("/saved/2"));

    // With an empty saver the call fails and nothing new is stored, so the count stays at 2.
    QVERIFY(!awaitFuture(AdvModel::saveAll({item(3, "C", "POS", "http://files", "/c.jpg")}, {})).isNull());
    QCOMPARE(count(), 2);
  }

  void twoOfOneNameInOneDownloadAreBothInserted() {
    TestEnv env;
    // The pictures cannot be fetched from this address, yet both rows of the same name are
    // inserted, with an empty image.
    const QString error = awaitFuture(AdvModel::saveAll(
        {item(1, "Ốp lưng", "POS", "http://127.0.0.1:1", "/a.jpg"), item(2, "Ốp lưng", "POS", "http://127.0.0.1:1", "/b.jpg")}, kSaveAdvPicture));
    QVERIFY(error.isNull());
    QCOMPARE(count(), 2);
    QCOMPARE(rowNamed(QStringLiteral("Ốp lưng"))["image"].toString(), QString(""));  // no picture: stored without
  }

  // A restore writes the place's advertisement while the download stores it, holding its
  // write until the download asks for the lock: the download then rewrites that row.
  void rowStoredMeanwhileIsRewritten() {
    TestEnv env;
    HeldWrite worker([] { Sql::insert("advs", {{"name", "Ốp lưng"}, {"object_model", "POS"}, {"description", "cũ"}}); });
    QVariantMap fresh = item(1, "Ốp lưng", "POS", "", "");
    fresh.insert("description", "mới");
    const AdvModel record = AdvModel::fromMap(fresh);
    // One model and its map are handed over with an empty picture path.
    AdvModel::storeRows({record}, {record.toMap(QString())});
    // The worker's insert succeeded, yet one row remains holding the new text, so the store found
    // that row and rewrote it.
    QVERIFY(worker.result().status);
    QCOMPARE(count(), 1);
    QCOMPARE(rowNamed(QStringLiteral("Ốp lưng"))["description"].toString(), QStringLiteral("mới"));
  }

  void aRejectedItemStoresNothing_data() {
    QTest::addColumn<QVariant>("bad");
    // Text in place of the numeric id, a missing name, a non-numeric object_id and a value that is
    // not a map are each rejected. Any one of them keeps the good item from being stored as well.
    QTest::newRow("id as text") << QVariant(QVariantMap{{"id", "7"}, {"name", "x"}});
    QTest::newRow("no name") << QVariant(QVariantMap{{"id", 7}});
    QTest::newRow("object id words") << QVariant(QVariantMap{{"id", 7}, {"name", "x"}, {"object_id", "abc"}});
    QTest::newRow("not an object") << QVariant(12);
  }
  void aRejectedItemStoresNothing() {
    QFETCH(QVariant, bad);
    TestEnv env;
    const QString error = awaitFuture(AdvModel::saveAll({item(1, "ok", "POS", "x", "/a.jpg"), bad}, kSaveAdvPicture));
    QVERIFY(!error.isNull());
    QCOMPARE(count(), 0);
  }

  void advByModelGivesTheThreeNewest() {
    TestEnv env;
    // Five POS rows are inserted with rising ids, so the newest three are expected as POS 5, 4 and
    // 3, with object_id "50" read as 50.
    for (int i = 1; i <= 5; ++i)
      Sql::insert(QStringLiteral("advs"), {{"name", QStringLiteral("POS %1").arg(i)}, {"object_model", "POS"}, {"object_id", QString::number(i * 10)}});
    Sql::insert(QStringLiteral("advs"), {{"name", "cat"}, {"object_model", "Category"}});
    const QList<AdvModel> ads = AdvModel::getAdvByModel(QStringLiteral("POS"));
    QCOMPARE(ads.size(), 3);
    QCOMPARE(ads[0].name, QStringLiteral("POS 5"));
    QCOMPARE(ads[2].name, QStringLiteral("POS 3"));
    QCOMPARE(ads[0].objectId.value_or(-1), 50);
    QVERIFY(AdvModel::getAdvByModel(QStringLiteral("Chat")).isEmpty());
    // A row stored without object id is still an advertisement of its place.
    Sql::insert(QStringLiteral("advs"), {{"name", "POS 6"}, {"object_model", "POS"}});
    // The newest row comes first even without an object id, and its objectId is empty.
    QCOMPARE(AdvModel::getAdvByModel(QStringLiteral("POS")).value(0).name, QStringLiteral("POS 6"));
    QVERIFY(!AdvModel::getAdvByModel(QStringLiteral("POS")).value(0).objectId);

    // A row that cannot be read gives the sell screen nothing rather than an error.
    Sql::insert(QStringLiteral("advs"), {{"name", "bad"}, {"object_model", "POS"}, {"object_id", "abc"}});
    // A row whose object_id cannot be read makes the whole result empty, with a debug message
    // naming getAdvByModel.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("getAdvByModel")));
    QVERIFY(AdvModel::getAdvByModel(QStringLiteral("POS")).isEmpty());
  }
};

POS_TEST(AdvModelTest)
#include "adv_model_test.moc"
