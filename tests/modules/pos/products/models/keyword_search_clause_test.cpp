#include <QTest>

#include "config/database_writer.h"
#include "config/sql.h"
#include "modules/pos/products/models/keyword_search_clause.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The trigram index only narrows the candidates: every search must give exactly what the
// plain keyword rule gives, after any kind of write to the products.
class KeywordSearchClauseTest : public QObject {
  Q_OBJECT

  static QList<qint64> idsWith(const KeywordClause& clause) {
    QList<qint64> ids;
    for (const auto& row : Sql::select("SELECT id FROM pos_products WHERE " + clause.where + " ORDER BY id", clause.args))
      ids << row["id"].toLongLong();
    return ids;
  }
  static void compareBothWays(const QString& keyword) {
    const QList<qint64> plain = idsWith(keywordSearchClause(keyword));
    const QList<qint64> narrowed = idsWith(productKeywordClause(keyword));
    if (plain != narrowed) qWarning() << keyword << plain << narrowed;
    QCOMPARE(narrowed, plain);
  }
  static qint64 product(const QString& name, const QString& sku, const QString& slug) {
    return Sql::insert("pos_products", {{"name", name}, {"sku", sku}, {"search_slug", slug}});
  }

 private Q_SLOTS:
  void narrowedSearchEqualsThePlainRule() {
    TestEnv env;
    DatabaseHelper::instance().database();
    QVERIFY(DatabaseHelper::instance().hasProductSearchIndex());
    product("Điện thoại Samsung A54", "SS-A54", "dien thoai samsung a54");
    product("Ốp lưng iPhone 15", "OP_IP15", "op lung iphone 15");
    product("Cáp sạc Type-C", "CAP-TC", nullptr);  // no slug: found by name and SKU only
    product("ÖKO Kabel", "OKO1", "öko kabel");      // non-ASCII case: LIKE is exact there
    product("Tai nghe \"Pro\"", "TN-PRO", "tai nghe \"pro\"");
    product("Hộp quà 🎁a 🔥🔥", "GIFT", "hop qua 🎁a 🔥🔥");
    const QString nul = QStringLiteral("lung") + QChar(u'\0') + QStringLiteral("iphone");
    const QString huge = QStringLiteral("lung ") + QString(20000, u'x');
    const QStringList keywords = {nul, huge, "🎁a", "🔥🔥", "quà 🔥🔥", "lung\tiphone\x01",
                                  "samsung", "SAMSUNG a54", "dien", "điện thoại", "ss-a", "op_ip", "p_ip", "15",
                                  "a", "type-c", "öko", "ÖKO", "\"pro\"", "nghe pro", "%", "100%", "zzz",
                                  "  lung   iphone  "};
    for (const QString& k : keywords) compareBothWays(k);
    // Words of fewer than three characters (however many UTF-16 units) still find; a
    // control character splits words; only the first 200 characters of a keyword count.
    QCOMPARE(idsWith(productKeywordClause("🔥🔥")).size(), 1);
    QCOMPARE(idsWith(productKeywordClause("🎁a")).size(), 1);
    QCOMPARE(idsWith(productKeywordClause(nul)).size(), 1);
    QCOMPARE(idsWith(productKeywordClause(QStringLiteral("iphone") + QString(300, u' ') + "zzz")).size(), 1);
  }

  void indexFollowsEveryWrite() {
    TestEnv env;
    const qint64 a = product("Loa Bluetooth", "LOA1", "loa bluetooth");
    const qint64 b = product("Sạc nhanh", "SAC1", "sac nhanh");
    Sql::update("pos_products", {{"name", "Loa Kéo"}, {"search_slug", "loa keo"}}, "id = ?", {a});
    compareBothWays("bluetooth");
    compareBothWays("keo");
    // A replacing insert (as the records' save does) removes the old entry too.
    Sql::insert("pos_products", {{"id", b}, {"name", "Pin dự phòng"}, {"sku", "PIN1"}, {"search_slug", "pin du phong"}},
                Sql::Conflict::Replace);
    compareBothWays("nhanh");
    compareBothWays("phong");
    Sql::remove("pos_products", "id = ?", {a});
    compareBothWays("loa");
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_products_search").toInt(),
             Sql::scalar("SELECT count(*) FROM pos_products").toInt());
  }

  // A file made before the index existed opens at once with the index and its triggers;
  // its products are copied in afterwards on a worker, in batches (ids far apart make
  // several). Meanwhile searches, the till's on a worker connection included, use the
  // plain rule and find the products written meanwhile too; then they narrow again.
  void indexIsBuiltForAnOlderFile() {
    TestEnv env;
    const qint64 glass = product("Kính cường lực", "KCL", "kinh cuong luc");
    for (qint64 id : {20000, 40000, 90000})
      Sql::insert("pos_products", {{"id", id}, {"name", QStringLiteral("Ốp lưng %1").arg(id)}, {"sku", id},
                                   {"search_slug", QStringLiteral("op lung %1").arg(id)}});
    Sql::exec("DROP TRIGGER pos_products_search_insert");
    Sql::exec("DROP TRIGGER pos_products_search_delete");
    Sql::exec("DROP TRIGGER pos_products_search_update");
    Sql::exec("DROP TABLE pos_products_search");
    DatabaseHelper::instance().close();
    DatabaseHelper::instance().database();
    // The copy's end is heard on the UI thread, which has not had its turn yet.
    QVERIFY(!DatabaseHelper::instance().hasProductSearchIndex());
    QCOMPARE(productKeywordClause("cuong").where, keywordSearchClause("cuong").where);
    QCOMPARE(idsWith(productKeywordClause("cuong")), QList<qint64>{glass});
    const qint64 added = product("Sạc dự phòng", "SDP", "sac du phong");
    compareBothWays("phong");
    compareBothWays("lung");
    QTRY_VERIFY(DatabaseHelper::instance().hasProductSearchIndex());
    QCOMPARE(Sql::scalar("SELECT count(*) FROM sqlite_master WHERE name = 'pos_products_search_fill'").toInt(), 0);
    QVERIFY(productKeywordClause("cuong").where != keywordSearchClause("cuong").where);
    QCOMPARE(idsWith(productKeywordClause("cuong")), QList<qint64>{glass});
    QCOMPARE(idsWith(productKeywordClause("dự phòng")), QList<qint64>{added});
    compareBothWays("lung");
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_products_search").toInt(),
             Sql::scalar("SELECT count(*) FROM pos_products").toInt());
  }

  // A worker's connection (a writer's, or a reader's opening) narrows only by a whole
  // index: while the shared connection's fill runs, it uses the plain rule.
  void workerConnectionWaitsForTheFill() {
    TestEnv env;
    product("Kính cường lực", "KCL", "kinh cuong luc");
    Sql::exec("DROP TABLE pos_products_search");
    Sql::exec("CREATE TABLE pos_products_search_fill (next_id INTEGER NOT NULL)");
    Sql::exec("INSERT INTO pos_products_search_fill (next_id) VALUES (2)");
    bool narrowed = true;
    QVERIFY(awaitFuture(DatabaseWriter::run([&narrowed] {
              narrowed = DatabaseHelper::instance().hasProductSearchIndex();
              return NotifyBack::ok(QStringLiteral("read"));
            })).status);
    QVERIFY(!narrowed);
  }
};

POS_TEST(KeywordSearchClauseTest)
#include "keyword_search_clause_test.moc"
