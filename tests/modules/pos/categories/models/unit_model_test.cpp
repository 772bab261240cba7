/*
 * Checks UnitModel, PosCategoryModel and CategoryPosModel against a fresh TestEnv database in each
 * test. The tests cover import matching by name or by server id, the default and sync marks,
 * paging and deletes, and the shape of the stored and server maps, along with how NULL columns are
 * read. The Import enum picks which import the data-driven race test runs, while HeldWrite inserts
 * the matching rows on another connection.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/categories/models/pos_category_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/models/category_pos_model.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Units and the two category records.
class UnitModelTest : public QObject {
  Q_OBJECT

  enum class Import { UnitOfPurchase, UnitOfInvoice, DownloadedCategory };

 private Q_SLOTS:
  void importOverwritesAUnitOfTheSameName() {
    TestEnv env;
    // The stored unit carries the default mark and server id 9, which the import must not wipe
    // out.
    Sql::exec("INSERT INTO pos_units (name, name_short, is_default, id_backend) VALUES ('Cái', 'c', 1, 9)");
    UnitModel imported(QStringLiteral("Cái"), QStringLiteral("Cái"));
    // The import matches the stored row by name, so it gets id 1 back and its name_short replaces
    // "c".
    const UnitModel stored = UnitModel::createOrUpdate(imported);
    QCOMPARE(*stored.id, 1);
    const auto row = *Sql::selectOne("SELECT * FROM pos_units WHERE id = 1");
    QCOMPARE(row["name_short"].toString(), QStringLiteral("Cái"));
    // What the import leaves empty keeps the stored value: the shop's default unit and
    // the unit's server id survive an imported invoice.
    QCOMPARE(row["is_default"].toInt(), 1);
    QCOMPARE(row["id_backend"].toInt(), 9);
    QCOMPARE(*stored.idBackend, 9);

    UnitModel fresh(QStringLiteral("Hộp"), QStringLiteral("Hộp"));
    // A new name inserts row 2, and the id is also written back into the model that was passed in.
    QCOMPARE(*UnitModel::createOrUpdate(fresh).id, 2);
    QCOMPARE(*fresh.id, 2);
  }

  void invoiceImportReturnsTheStoredUnit() {
    TestEnv env;
    Sql::exec("INSERT INTO pos_units (name, name_short, id_backend) VALUES ('Cái', 'c', 9)");
    UnitModel byName(QStringLiteral("Cái"), QStringLiteral("Cái"));
    // Matched by name, the stored unit comes back as it is: unlike createOrUpdate, its short name
    // stays "c".
    const UnitModel found = UnitModel::saveIntoBackend(byName);
    QCOMPARE(*found.id, 1);
    QCOMPARE(found.nameShort, QStringLiteral("c"));
    UnitModel byServer(QStringLiteral("Cái"), QStringLiteral("Cái"));
    // A server id that differs from the stored 9 makes a second row, even though the name is the
    // same.
    byServer.idBackend = 10;
    QCOMPARE(*UnitModel::saveIntoBackend(byServer).id, 2);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_units").toInt(), 2);
  }

  // Another connection stores the matching record while an import waits for the write
  // lock: the import finds it instead of storing it a second time.
  void importMatchesARecordStoredMeanwhile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::newRow("purchase-line unit, by name") << int(Import::UnitOfPurchase) << "pos_units";
    QTest::newRow("invoice unit, by name") << int(Import::UnitOfInvoice) << "pos_units";
    QTest::newRow("downloaded category, by server id") << int(Import::DownloadedCategory) << "pos_categories";
  }
  void importMatchesARecordStoredMeanwhile() {
    QFETCH(int, kind);
    QFETCH(QString, table);
    TestEnv env;
    // Touching the database first creates its file before HeldWrite's connection opens it.
    Sql::scalar("SELECT 1");  // the file exists before the other connection opens it
    {
      // HeldWrite is scoped to this block, so its connection is gone before the rows are counted
      // below.
      HeldWrite worker([] {
        Sql::exec("INSERT INTO pos_units (name, name_short) VALUES ('Cái', 'c')");
        Sql::exec("INSERT INTO pos_categories (name, id_backend) VALUES ('Phụ kiện', 4)");
      });
      UnitModel unit(QStringLiteral("Cái"), QStringLiteral("Cái"));
      CategoryPosModel category;
      category.idBackend = 4;
      category.name = QStringLiteral("Phụ kiện mới");
      switch (Import(kind)) {
        case Import::UnitOfPurchase: QCOMPARE(*UnitModel::createOrUpdate(unit).id, 1); break;
        case Import::UnitOfInvoice: QCOMPARE(*UnitModel::saveIntoBackend(unit).id, 1); break;
        // The downloaded category matches the row stored meanwhile by server id 4 and renames it,
        // as the check below shows.
        case Import::DownloadedCategory: CategoryPosModel::insertOrUpdateCategory(category); break;
      }
      QVERIFY(worker.result().status);
    }
    // Whichever import ran, the table holds only the row stored meanwhile.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 1);
    if (Import(kind) == Import::DownloadedCategory)
      QCOMPARE(Sql::scalar("SELECT name FROM pos_categories").toString(), QStringLiteral("Phụ kiện mới"));
  }

  void defaultMarkAndSyncMark() {
    TestEnv env;
    // An empty table has no default unit.
    QVERIFY(!UnitModel::findIsDefault());
    // Only the value 1 marks a default: NULL and 0 do not.
    Sql::exec("INSERT INTO pos_units (name, name_short, is_default) VALUES ('a', 'a', 1), ('b', 'b', NULL), ('c', 'c', 0)");
    QCOMPARE(UnitModel::findIsDefault()->name, QStringLiteral("a"));
    UnitModel::resetAllDefault();
    QVERIFY(!UnitModel::findIsDefault());
    // Resetting the marks leaves a NULL mark NULL rather than writing 0 over it.
    QVERIFY(Sql::scalar("SELECT is_default FROM pos_units WHERE id = 2").isNull());

    // The server id, the sync mark and the server's time are all set by this one call.
    UnitModel::updateBackEndId(2, 77, QStringLiteral("2026-03-01 09:00:00"));
    UnitModel b = *UnitModel::find(2);
    b.nameShort = QStringLiteral("bb");
    UnitModel::save(b);  // a local edit keeps the sync mark and the server's time
    const auto row = *Sql::selectOne("SELECT * FROM pos_units WHERE id = 2");
    QCOMPARE(row["synced"].toInt(), 1);
    QCOMPARE(row["id_backend"].toInt(), 77);
    QCOMPARE(row["updated_at"].toString(), QStringLiteral("2026-03-01 09:00:00"));
    // Only row 2 was marked as synced.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_units WHERE synced = 1").toInt(), 1);
    QCOMPARE(UnitModel::deleteMultipleByIds({}), 0);
    // Id 8 does not exist, so only two of the three rows go.
    QCOMPARE(UnitModel::deleteMultipleByIds({1, 3, 8}), 2);
  }

  void categoryPagesAndLocalSave() {
    TestEnv env;
    for (int i = 1; i <= 25; ++i) {
      PosCategoryModel c(QStringLiteral("Nhóm %1").arg(i));
      PosCategoryModel::save(c);
    }
    // A page holds 20 rows, newest id first: 25 down to 6.
    const auto page = PosCategoryModel::getPage();
    QCOMPARE(page.size(), 20);
    QCOMPARE(*page.first().id, 25);
    QCOMPARE(*page.last().id, 6);
    QCOMPARE(PosCategoryModel::getAll().size(), 25);
    // A local save leaves updated_at NULL.
    QVERIFY(Sql::scalar("SELECT updated_at FROM pos_categories WHERE id = 1").isNull());
    QCOMPARE(PosCategoryModel::deleteMultipleByIds({3, 9}), 2);

    // Marks row 5 as synced with server id 50.
    PosCategoryModel::updateBackendId(5, 50, QStringLiteral("t"));
    PosCategoryModel c = PosCategoryModel::fromMap(*Sql::selectOne("SELECT * FROM pos_categories WHERE id = 5"));
    QCOMPARE(*c.synced, 1);
    PosCategoryModel::save(c);
    // Unlike a unit, saving a category locally clears its sync mark back to 0.
    QCOMPARE(Sql::scalar("SELECT synced FROM pos_categories WHERE id = 5").toInt(), 0);
  }

  // The stored and the server forms carry exactly their listed columns; NULL columns
  // read as the documented defaults.
  void mapsAndNullReadings() {
    TestEnv env;
    PosCategoryModel c(QStringLiteral("Phụ kiện"));
    c.synced = 1;
    QStringList keys = c.toMap().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"description", "id", "id_backend", "image", "name", "synced", "updated_at"}));
    // toMap writes synced as 0 even though the model holds 1.
    QCOMPARE(c.toMap().value("synced").toInt(), 0);
    // The server form leaves out synced and id_backend and keeps the id as null.
    QCOMPARE(QString::fromStdString(c.toApiMap().dump()),
             QStringLiteral(R"({"id":null,"name":"Phụ kiện","description":null,"image":null,"updated_at":null})"));
    Sql::exec("INSERT INTO pos_categories (name, description, image, synced, updated_at) VALUES (NULL, NULL, NULL, NULL, NULL)");
    const PosCategoryModel read = PosCategoryModel::getAll().first();
    // NULL text columns read as empty strings, while the NULL updated_at, synced and id_backend
    // read as absent.
    QCOMPARE(read.name, QString(""));
    QCOMPARE(*read.description, QString(""));
    QCOMPARE(*read.image, QString(""));
    QVERIFY(!read.updatedAt);
    QVERIFY(!read.synced);
    QVERIFY(!read.idBackend);

    UnitModel u(QStringLiteral("Cái"), QStringLiteral("c"));
    keys = u.toMap().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"id", "id_backend", "is_default", "name", "name_short"}));
    QCOMPARE(QString::fromStdString(u.toApiMap().dump()),
             QStringLiteral(R"({"id":null,"name":"Cái","name_short":"c","is_default":null})"));
    Sql::exec("INSERT INTO pos_units (name, name_short, is_default, synced) VALUES (NULL, 'x', NULL, NULL)");
    const UnitModel unit = *UnitModel::find(1);
    QCOMPARE(unit.name, QString(""));
    // A NULL default mark and a NULL sync mark both read as absent.
    QVERIFY(!unit.isDefault);
    QVERIFY(!unit.synced);
    Sql::exec("INSERT INTO pos_units (name) VALUES ('no short name')");
    // A row with a NULL name_short makes reading all units throw, while a NULL name above was read
    // as empty.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, UnitModel::getAll());

    CategoryPosModel node;
    node.name = QStringLiteral("Ốp");
    keys = node.toMap().keys();
    keys.sort();
    // CategoryPosModel's stored form has no id column but does carry parent_id and search_slug.
    QCOMPARE(keys, (QStringList{"id_backend", "name", "parent_id", "search_slug"}));
  }

  void downloadedCategoryTreeIsMatchedByServerId() {
    TestEnv env;
    CategoryPosModel top;
    top.idBackend = 1;
    top.name = QStringLiteral("Phụ kiện");
    // Downloaded categories are matched by id_backend, so storing the same child twice renames it
    // instead of adding a row.
    CategoryPosModel::insertOrUpdateCategory(top);
    CategoryPosModel child;
    child.idBackend = 2;
    child.name = QStringLiteral("Ốp lưng");
    child.parentId = 1;
    CategoryPosModel::insertOrUpdateCategory(child);
    child.name = QStringLiteral("Ốp lưng mới");
    CategoryPosModel::insertOrUpdateCategory(child);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_categories").toInt(), 2);
    const auto row = *Sql::selectOne("SELECT * FROM pos_categories WHERE id_backend = 2");
    QCOMPARE(row["name"].toString(), QStringLiteral("Ốp lưng mới"));
    // The search slug is the name lowercased with its accents dropped.
    QCOMPARE(row["search_slug"].toString(), QStringLiteral("op lung moi"));
    QCOMPARE(row["parent_id"].toInt(), 1);
  }
};

POS_TEST(UnitModelTest)
#include "unit_model_test.moc"
