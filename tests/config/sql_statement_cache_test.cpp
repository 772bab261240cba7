/*
 * Tests the prepared-statement cache behind the Sql helpers, reached through
 * DatabaseHelper::instance().statements(). They check that the same SQL text reuses one statement
 * with new bound values and that two live uses of one text get separate statements. They also
 * check that schema changes, failures and closing the database leave the cache usable, and how
 * bound values and column names come back. idleCount tells reuse apart from fresh preparation.
 * units inserts one pos_units row per name, so ids 1, 2 and 3 follow the names in order.
 */
#include <QTest>

#include "config/database_helper.h"
#include "config/sql.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class SqlStatementCacheTest : public QObject {
  Q_OBJECT

 private:
  static SqlStatementCache& cache() { return DatabaseHelper::instance().statements(); }
  static void units(const QStringList& names) {
    for (const QString& name : names) Sql::insert("pos_units", {{"name", name}});
  }

 private Q_SLOTS:
  void reusedStatementTakesNewValues() {
    TestEnv env;
    units({"a", "b", "c"});
    const QString sql = "SELECT name FROM pos_units WHERE id = ?";
    QCOMPARE(Sql::scalar(sql, {1}).toString(), QStringLiteral("a"));
    // Once the first query gives its statement back, that statement sits idle. An unchanged count
    // after the second run means the same statement was taken and returned, not a new one added.
    const int idle = cache().idleCount();
    QCOMPARE(Sql::scalar(sql, {3}).toString(), QStringLiteral("c"));
    QCOMPARE(cache().idleCount(), idle);  // the same statement again, not a second one
    // An id with no row gives a null scalar, not an error.
    QVERIFY(Sql::scalar(sql, {9}).isNull());
    // A statement left half read is reset when given back: its next run starts afresh.
    {
      // q goes out of scope after reading one of three rows. The select that follows would see
      // fewer rows if the returned statement kept its position.
      SqlQuery q = Sql::exec("SELECT name FROM pos_units ORDER BY id");
      QVERIFY(q.next());
    }
    QCOMPARE(Sql::select("SELECT name FROM pos_units ORDER BY id").size(), 3);
  }

  void sameTextInUseTwiceAtOnce() {
    TestEnv env;
    units({"a", "b"});
    const QString sql = "SELECT name FROM pos_units WHERE id >= ? ORDER BY id";
    SqlQuery outer = Sql::exec(sql, {1});
    QStringList seen;
    while (outer.next()) {
      seen << outer.value(0).toString();
      // The same text while the outer one is being read: a statement of its own.
      SqlQuery inner = Sql::exec(sql, {2});
      QVERIFY(inner.next());
      QCOMPARE(inner.value(0).toString(), QStringLiteral("b"));
    }
    QCOMPARE(seen, (QStringList{"a", "b"}));
  }

  void schemaChangeBetweenTwoUses() {
    TestEnv env;
    Sql::exec("CREATE TABLE scratch (id INTEGER PRIMARY KEY, a TEXT)");
    Sql::exec("INSERT INTO scratch (a) VALUES ('one')");
    const QString sql = "SELECT * FROM scratch WHERE id = ?";
    QCOMPARE(Sql::selectOne(sql, {1})->keys(), (QStringList{"a", "id"}));
    Sql::exec("ALTER TABLE scratch ADD COLUMN b TEXT DEFAULT 'x'");
    // After the schema change no statements are idle, so the next select is prepared afresh and
    // sees column b.
    QCOMPARE(cache().idleCount(), 0);
    QCOMPARE(Sql::selectOne(sql, {1})->value("b").toString(), QStringLiteral("x"));
    Sql::exec("DROP TABLE scratch");
    // Selecting from a dropped table throws DatabaseError. Recreating the table with other columns
    // then works with the same SQL text.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Sql::selectOne(sql, {1}));
    Sql::exec("CREATE TABLE scratch (id INTEGER PRIMARY KEY, c INTEGER)");
    Sql::exec("INSERT INTO scratch (c) VALUES (7)");
    QCOMPARE(Sql::selectOne(sql, {1})->keys(), (QStringList{"c", "id"}));
  }

  void failingStatementLeavesCacheUsable() {
    TestEnv env;
    units({"a"});
    const QString insert = "INSERT INTO pos_units (id, name) VALUES (?, ?)";
    Sql::exec(insert, {5, "x"});
    // The duplicate id throws, yet the same insert text runs again afterwards, so a failed
    // statement does not block later use of the cache.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Sql::exec(insert, {5, "y"}));  // same id
    Sql::exec(insert, {6, "z"});
    QCOMPARE(Sql::scalar("SELECT group_concat(name) FROM pos_units WHERE id >= 5").toString(), QStringLiteral("x,z"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Sql::exec("SELECT nothing FROM nowhere"));
    // Three rows remain: a from units plus ids 5 and 6. The failed insert added nothing.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_units").toInt(), 3);
    // Closing forgets every statement; the next one opens the database again.
    DatabaseHelper::instance().close();
    QCOMPARE(cache().idleCount(), 0);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_units").toInt(), 3);
  }

  void valuesKeepTheirTypes() {
    TestEnv env;
    Sql::exec("CREATE TABLE scratch (a, b, c, d, e, f, g)");
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 8));
    // Seven values of different kinds go into one row: a is a null QString and b an empty one.
    Sql::exec("INSERT INTO scratch VALUES (?, ?, ?, ?, ?, ?, ?)",
              {QString(), QString(""), true, qint64(1) << 40, 2.5, QByteArray("\x00z", 2), when});
    const auto row = *Sql::selectOne("SELECT a, b, c, d, e, f, g, typeof(a) AS ta, typeof(b) AS tb FROM scratch");
    QCOMPARE(row["ta"].toString(), QStringLiteral("null"));  // a null text is stored as NULL
    QCOMPARE(row["tb"].toString(), QStringLiteral("text"));
    QVERIFY(row["a"].isNull());
    // NULL read back is still a QVariant of string type that is null.
    QCOMPARE(row["a"].typeId(), QMetaType::QString);
    // true comes back as the integer 1, and the date-time comes back as ISO text with
    // milliseconds.
    QCOMPARE(row["c"], QVariant(qint64(1)));
    QCOMPARE(row["d"], QVariant(qint64(1) << 40));
    QCOMPARE(row["e"], QVariant(2.5));
    QCOMPARE(row["f"], QVariant(QByteArray("\x00z", 2)));
    QCOMPARE(row["g"], QVariant(QStringLiteral("2026-03-04T05:06:07.008")));
    // A count of bound values that differs from the placeholders, or two statements in one text,
    // throws DatabaseError.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Sql::exec("SELECT ?, ?", {1}));  // values must match
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Sql::exec("SELECT 1; SELECT 2"));
  }

  void rowsAreReadOnceByName() {
    TestEnv env;
    units({"a", "b", "c"});
    // Each row keeps its own values although one map is refreshed for every row, and a
    // name given twice keeps its last column.
    const auto rows = Sql::select("SELECT id, name, upper(name) AS name FROM pos_units ORDER BY id");
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].value("id").toInt(), 1);
    QCOMPARE(rows[0].value("name").toString(), QStringLiteral("A"));
    QCOMPARE(rows[2].value("name").toString(), QStringLiteral("C"));
    QCOMPARE(rows[2].keys(), (QStringList{"id", "name"}));
  }
};

POS_TEST(SqlStatementCacheTest)
#include "sql_statement_cache_test.moc"
