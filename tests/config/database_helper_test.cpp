/*
 * Tests for DatabaseHelper and the Sql wrapper. Each slot starts with its own TestEnv and reaches
 * the database through the DatabaseHelper singleton, which opens the file when first asked and
 * opens it again after close(). The checks cover the schema a new file gets (table count, column
 * order, user_version, foreign keys), column defaults, constraints and cascading deletes, and
 * retrying after a failed opening. They also cover nested transactions and savepoints, owner-only
 * permissions, and the parent look-up indexes that a reopened file gets back.
 */
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <sys/stat.h>

#include "config/database_helper.h"
#include "config/preferences.h"
#include "config/sql.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class DatabaseHelperTest : public QObject {
  Q_OBJECT

 private:
  // Keeps only the permission bits (for example 0600), or returns -1 when stat fails, so a missing
  // path fails the comparison instead of matching.
  static int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return int(info.st_mode & 0777);
  }
  static QStringList columnsOf(const QString& table) {
    QStringList names;
    for (const auto& row : Sql::select(QStringLiteral("PRAGMA table_info(%1)").arg(table))) names << row["name"].toString();
    return names;
  }

 private Q_SLOTS:
  void newFileGetsWholeSchema() {
    TestEnv env;
    QSqlDatabase db = DatabaseHelper::instance().database();
    QVERIFY(db.isOpen());
    // The schema's own tables; the search indexes add their own beside them.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                         "AND name NOT LIKE 'pos\\_products\\_search%' ESCAPE '\\' "
                         "AND name NOT LIKE 'pos\\_cart\\_items\\_search%' ESCAPE '\\'").toInt(),
             38);
    // Only indexes named idx_ are counted; the lookup_ indexes tested further down fall outside
    // this count.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'").toInt(), 2);
    QCOMPARE(Sql::scalar("PRAGMA user_version").toInt(), 1);
    QCOMPARE(Sql::scalar("PRAGMA foreign_keys").toInt(), 1);
    QVERIFY(QFile::exists(env.path("databases/app.db")));

    const QStringList logs{"id", "id_backend", "product_id", "product_id_backend", "variant_id", "variant_id_backend",
                           "quantity", "quantity_old", "quantity_new", "type", "note", "reference_type",
                           "reference_id", "reference_id_backend", "synced", "created_at", "updated_at"};
    QCOMPARE(columnsOf("pos_inventory_logs"), logs);
    const QStringList templates{"id", "id_backend", "name", "type", "description", "width", "height", "row",
                                "column", "config", "is_default", "synced", "user_id", "created_at", "updated_at"};
    QCOMPARE(columnsOf("print_templates"), templates);
    // Tables in creation order, as the backup and tools may list them.
    const auto tables = Sql::select("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                                    "AND name NOT LIKE 'pos\\_products\\_search%' ESCAPE '\\' "
                                    "AND name NOT LIKE 'pos\\_cart\\_items\\_search%' ESCAPE '\\' ORDER BY rowid");
    QCOMPARE(tables.first()["name"].toString(), QStringLiteral("categories"));
    QCOMPARE(tables.last()["name"].toString(), QStringLiteral("media_relations"));
  }

  void defaultsFollowTheirClock() {
    TestEnv env;
    // Only name is given, so every other column takes its declared default.
    Sql::exec("INSERT INTO pos_settings (name) VALUES ('a')");
    const auto row = Sql::selectOne("SELECT created_at, updated_at, type, synced FROM pos_settings");
    QVERIFY(row);
    QCOMPARE((*row)["type"].toString(), QStringLiteral("string"));
    QCOMPARE((*row)["synced"].toInt(), 0);
    const QString local = Sql::scalar("SELECT datetime('now','localtime')").toString();
    const QString utc = Sql::scalar("SELECT CURRENT_TIMESTAMP").toString();
    // created_at defaults to local time and updated_at to UTC. Comparing the first 13 characters,
    // "YYYY-MM-DD HH", tells the two clocks apart without depending on minutes and seconds.
    QCOMPARE((*row)["created_at"].toString().left(13), local.left(13));
    QCOMPARE((*row)["updated_at"].toString().left(13), utc.left(13));
  }

  void constraintsRefuseBadRows_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("bad");
    // Each row inserts a valid row first, then the bad statement must raise DatabaseError. The bad
    // cases are a repeated product and variant pair, a repeated settings code, a repeated settings
    // name, a bill type outside the accepted ones, and a bill pointing at a cart that does not
    // exist.
    QTest::newRow("variant order pair") << "INSERT INTO pos_product_variant_orders (price, product_id, variant_id) VALUES (1, 1, 1)"
                                        << "INSERT INTO pos_product_variant_orders (price, product_id, variant_id) VALUES (2, 1, 1)";
    QTest::newRow("settings code") << "INSERT INTO settings (name, code) VALUES ('A', 'a')"
                                   << "INSERT INTO settings (name, code) VALUES ('B', 'a')";
    QTest::newRow("settings name") << "INSERT INTO settings (name, code) VALUES ('A', 'a')"
                                   << "INSERT INTO settings (name, code) VALUES ('A', 'b')";
    QTest::newRow("bill type") << "" << "INSERT INTO pos_bills (type) VALUES ('sale')";
    // No cart 99 exists, so the foreign key refuses the bill; this relies on foreign_keys being
    // on.
    QTest::newRow("bill without cart") << "" << "INSERT INTO pos_bills (type, cart_id) VALUES ('in', 99)";
  }
  void constraintsRefuseBadRows() {
    QFETCH(QString, setup);
    QFETCH(QString, bad);
    TestEnv env;
    // An empty setup means the bad statement is refused on its own, with no earlier row.
    if (!setup.isEmpty()) Sql::exec(setup);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Sql::exec(bad));
  }

  void deletingASaleCascades() {
    TestEnv env;
    const qint64 cart = Sql::insert("pos_carts", {{"user_id", 1}, {"name", "A"}});
    Sql::insert("pos_cart_items", {{"cart_id", cart}, {"name", "line"}});
    Sql::insert("pos_bills", {{"cart_id", cart}, {"type", "out"}});
    // Removing the cart removes its line and its bill through cascading foreign keys, which SQLite
    // applies only while foreign_keys is on.
    Sql::remove("pos_carts", "id = ?", {cart});
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_cart_items").toInt(), 0);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_bills").toInt(), 0);
  }

  void failedOpeningIsForgottenAndRetried() {
    TestEnv env;
    // A file where the folder should be: the folder cannot be created.
    QFile blocker(env.path("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DatabaseHelper::instance().setDirectory(env.path("blocked/databases"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseHelper::instance().database());
    QVERIFY(!DatabaseHelper::instance().isOpen());
    QVERIFY(QFile::remove(env.path("blocked")));
    QVERIFY(DatabaseHelper::instance().database().isOpen());
    QCOMPARE(Sql::scalar("PRAGMA user_version").toInt(), 1);
  }

  void closeThenReopen() {
    TestEnv env;
    // Closing when nothing is open has no effect and does not throw.
    DatabaseHelper::instance().close();  // nothing open: no effect
    Sql::insert("pos_units", {{"name", "Cái"}});
    DatabaseHelper::instance().close();
    QVERIFY(!DatabaseHelper::instance().isOpen());
    QCOMPARE(Sql::scalar("SELECT name FROM pos_units").toString(), QStringLiteral("Cái"));
    // foreign_keys is a per-connection setting, so it reads 1 only if the reopened connection
    // turns it on again.
    QCOMPARE(Sql::scalar("PRAGMA foreign_keys").toInt(), 1);
  }

  void transactionsJoinAndRollBack() {
    TestEnv env;
    try {
      // The inner SqlTransaction joins the outer one instead of starting its own. Leaving it
      // without commit marks the whole unit failed, so outer.commit() throws and both inserts are
      // rolled back.
      SqlTransaction outer;
      Sql::insert("pos_units", {{"name", "a"}});
      {
        SqlTransaction inner;  // joins; leaving without commit fails the whole unit
        Sql::insert("pos_units", {{"name", "b"}});
      }
      outer.commit();
      QFAIL("the outer commit must fail after an inner failure");
    } catch (const DatabaseError&) {
    }
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_units").toInt(), 0);
    {
      SqlTransaction outer;
      Sql::insert("pos_units", {{"name", "a"}});
      // Both commit before scope end; the inner one is destroyed first because it is declared
      // later.
      SqlTransaction inner;
      inner.commit();
      outer.commit();
    }
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_units").toInt(), 1);
  }

  // A failed step inside a savepoint is undone alone; the unit around it still commits.
  void savepointUndoesOnlyItsStep() {
    TestEnv env;
    SqlTransaction outer;
    Sql::insert("pos_units", {{"name", "a"}});
    {
      // An inner transaction left without commit inside a savepoint fails only that step. Leaving
      // the scope rolls the step back, so "b" is gone while "a" from the outer unit stays.
      SqlSavepoint step;
      Sql::insert("pos_units", {{"name", "b"}});
      SqlTransaction inner;  // fails inside the step
    }
    // After an inner failure the step's release() throws DatabaseError, and "c" is undone with the
    // step.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, [] {
      SqlSavepoint step;
      Sql::insert("pos_units", {{"name", "c"}});
      { SqlTransaction inner; }
      step.release();  // a step that failed without throwing is refused
    }());
    {
      // A released step keeps its row, so "d" survives into the outer commit.
      SqlSavepoint step;
      Sql::insert("pos_units", {{"name", "d"}});
      step.release();
    }
    outer.commit();
    QCOMPARE(Sql::scalar("SELECT group_concat(name) FROM pos_units").toString(), QStringLiteral("a,d"));
  }

  // Shop data is for the shop's account only.
  void newFilesArePrivate() {
    TestEnv env;
    DatabaseHelper::instance().database();
    Preferences::instance().setValue("k", "v");
    // New files are readable and writable by the owner only (0600), and their folders are open to
    // the owner only (0700).
    QCOMPARE(modeOf(env.path("databases/app.db")), 0600);
    QCOMPARE(modeOf(env.path("prefs/preferences.ini")), 0600);
    QCOMPARE(modeOf(env.path("databases")), 0700);
    QCOMPARE(modeOf(env.path("prefs")), 0700);
  }

  // Deleting a parent row deletes its children through these look-ups (without them,
  // a pass over the whole child table per deleted parent); an older file that lacks
  // them gets them at its opening.
  void childrenAreFoundByTheirParent_data() {
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("parentColumn");
    QTest::addColumn<QString>("index");
    QTest::newRow("sale lines") << "pos_cart_items" << "cart_id" << "lookup_pos_cart_items_cart";
    QTest::newRow("invoices") << "pos_bills" << "cart_id" << "lookup_pos_bills_cart";
    QTest::newRow("order lines") << "pos_cart_item_orders" << "cart_id" << "lookup_pos_cart_item_orders_cart";
    QTest::newRow("picture links") << "media_relations" << "media_id" << "lookup_media_relations_media";
  }
  void childrenAreFoundByTheirParent() {
    QFETCH(QString, child);
    QFETCH(QString, parentColumn);
    QFETCH(QString, index);
    TestEnv env;
    // Dropping the index and closing makes the next Sql call reopen the file, which must recreate
    // the index. The detail column of EXPLAIN QUERY PLAN then names the index the lookup uses.
    Sql::exec("DROP INDEX " + index);
    DatabaseHelper::instance().close();
    // If the plan has no rows, value(0) gives an empty row and an empty detail, and the check
    // below fails with the plan text as its message.
    const QString plan =
        Sql::select(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM %1 WHERE %2 = ?").arg(child, parentColumn), {1})
            .value(0)
            .value("detail")
            .toString();
    QVERIFY2(plan.contains(index), qPrintable(plan));
  }

  // A version-1 file without an indexed table still opens; that index is left out.
  void fileWithoutAnIndexedTableOpens() {
    TestEnv env;
    // The search table goes first. With foreign keys off, pos_cart_items and pos_products can be
    // dropped without their links being enforced, leaving a file that lacks an indexed table.
    Sql::exec("DROP TABLE pos_products_search");
    Sql::exec("PRAGMA foreign_keys = OFF");
    Sql::exec("DROP TABLE pos_cart_items");
    Sql::exec("DROP TABLE pos_products");
    DatabaseHelper::instance().close();
    QVERIFY(DatabaseHelper::instance().database().isOpen());
    // Reopening still succeeds: the product search is reported as absent, and the variants' lookup
    // index is still created.
    QVERIFY(!DatabaseHelper::instance().hasProductSearchIndex());
    QCOMPARE(Sql::scalar("SELECT count(*) FROM sqlite_master WHERE name = 'lookup_pos_product_variants_product'").toInt(), 1);
  }
};

POS_TEST(DatabaseHelperTest)
#include "database_helper_test.moc"
