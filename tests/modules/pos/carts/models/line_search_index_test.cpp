#include <QFile>
#include <QTest>

#include "config/app_setting_helper.h"
#include "config/async.h"
#include "config/search_indexes.h"
#include "config/sql.h"
#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/carts/models/cart_sql.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "modules/pos/products/models/keyword_search_clause.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The sale lines' trigram index only narrows the candidates: the line search and the
// sales list's line search must find exactly what their plain rules find, page by page,
// after any kind of write, in a file made before the index and after a restore.
class LineSearchIndexTest : public QObject {
  Q_OBJECT

  static qint64 sale() { return Sql::insert("pos_carts", {{"user_id", 1}, {"quantity", 1}, {"name", "DH"}}); }
  static qint64 line(qint64 cartId, const QVariant& name, const QVariant& slug, const QVariant& sku = QVariant()) {
    return Sql::insert("pos_cart_items",
                       {{"cart_id", cartId}, {"name", name}, {"search_slug", slug}, {"sku", sku}, {"quantity", 1}});
  }
  static qint64 line(qint64 cartId, const QString& name) {
    return line(cartId, name, AppSettingHelper::createSearchSlug(name));
  }
  static QList<qint64> ids(const QList<CartItemModel>& lines) {
    QList<qint64> result;
    for (const CartItemModel& l : lines) result << l.id.value_or(0);
    return result;
  }
  static QList<qint64> idsOf(const QString& sql, const QVariantList& args) {
    QList<qint64> result;
    for (const QVariantMap& row : Sql::select(sql, args)) result << row.value("id").toLongLong();
    return result;
  }
  // Every page of the line search, against the plain condition over the whole table.
  static void compareLineSearch(const QString& keyword) {
    QStringList conditions;
    QVariantList args;
    CartSql::addNameKeywordCondition(keyword, conditions, args);
    const QList<qint64> plain = idsOf("SELECT id FROM pos_cart_items" +
                                          (conditions.isEmpty() ? QString() : " WHERE " + conditions.first()) +
                                          " ORDER BY id DESC",
                                      args);
    QList<qint64> paged;
    for (int page = 1;; ++page) {
      const QList<CartItemModel> lines = CartItemModel::getPage(keyword, page);
      paged += ids(lines);
      if (lines.size() < CartItemModel::kPageSize) break;
    }
    if (paged != plain) qWarning() << keyword << plain << paged;
    QCOMPARE(paged, plain);
  }
  // The sales list's rule (every word in the SKU, name or slug), narrowed and plain.
  static void compareWordSearch(const QString& keyword) {
    const KeywordClause plain = keywordSearchClause(keyword);
    const KeywordClause narrowed = lineKeywordClause(keyword);
    if (plain.isEmpty()) {
      QVERIFY(narrowed.isEmpty());
      return;
    }
    const QString sql = QStringLiteral("SELECT id FROM pos_cart_items WHERE %1 ORDER BY id DESC");
    QCOMPARE(idsOf(sql.arg(narrowed.where), narrowed.args), idsOf(sql.arg(plain.where), plain.args));
  }
  static QStringList keywords() {
    return {"Ốp lưng", "ốp lưng", "ỐP LƯNG", "op lung", "OP LUNG", " Ốp ", "lưng iphone", "samsung", "SAMSUNG A54",
            "điện thoại", "dien", "ss-a", "öko", "ÖKO", "\"pro\"", "nghe \"pro", "🔥🔥", "quà 🔥🔥", "🎁a",
            "100%", "p_i", "op_lung", "%", "%%%", "_", "lung\tiphone", "a", "ốp", "15", "zzz", "Type-C",
            QStringLiteral("lung ") + QString(5000, u'x'), QStringLiteral("lưng") + QChar(u'\0') + "iphone",
            QString(QChar(0xD83D)) + "abc"};
  }

 private Q_SLOTS:
  void searchesFindWhatThePlainRuleFinds() {
    TestEnv env;
    DatabaseHelper::instance().database();
    QVERIFY(SearchIndexes::hasLineIndex());
    const qint64 cart = sale();
    line(cart, "Điện thoại Samsung A54", "dien thoai samsung a54", "SS-A54");
    line(cart, "Ốp lưng iPhone 15", "op lung iphone 15", "OP_IP15");
    line(cart, "Cáp sạc Type-C", QVariant(), "CAP");         // no slug: found by its name
    line(cart, "Phụ kiện", "op lung samsung");               // found by its slug alone
    line(cart, "ÖKO Kabel", "öko kabel");                    // non-ASCII case: LIKE is exact there
    line(cart, "Tai nghe \"Pro\"", "tai nghe \"pro\"");
    line(cart, "Hộp quà 🎁a 🔥🔥", "hop qua 🎁a 🔥🔥");
    line(cart, "Ốp lưng 100% silicon", "op lung 100% silicon");
    line(cart, "Kính cường lực", "something else entirely");  // a slug that is not the name's
    // More than a page of one kind, so paging runs through the index too.
    SqlTransaction many;
    for (int i = 0; i < 230; ++i) line(cart, QStringLiteral("Ốp lưng iPhone %1").arg(i));
    many.commit();
    for (const QString& k : keywords()) {
      compareLineSearch(k);
      compareWordSearch(k);
    }
    // Keywords of three letters or more really go through the index.
    QVERIFY(!CartSql::lineSearchMatch("ỐP LƯNG").isEmpty());
    QVERIFY(!CartSql::lineSearchMatch("100%").isEmpty());
    QVERIFY(CartSql::lineSearchMatch("ốp").isEmpty());
    QCOMPARE(CartItemModel::getPage("Ốp lưng", 3).size(), 33);
  }

  void indexFollowsEveryWrite() {
    TestEnv env;
    const qint64 cart = sale();
    const qint64 a = line(cart, "Loa Bluetooth");
    const qint64 b = line(cart, "Sạc nhanh");
    Sql::update("pos_cart_items", {{"name", "Loa Kéo"}, {"search_slug", "loa keo"}}, "id = ?", {a});
    // A replacing insert (as a sale's save does) replaces the old entry too.
    Sql::insert("pos_cart_items", {{"id", b}, {"cart_id", cart}, {"name", "Pin dự phòng"}, {"search_slug", "pin du phong"}},
                Sql::Conflict::Replace);
    for (const char* k : {"bluetooth", "keo", "nhanh", "phong"}) compareLineSearch(k);
    QCOMPARE(ids(CartItemModel::getPage("Loa Kéo", 1)), QList<qint64>{a});
    // Deleting a sale deletes its lines, and their entries with them.
    Sql::remove("pos_carts", "id = ?", {cart});
    QVERIFY(CartItemModel::getPage("phong", 1).isEmpty());
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_cart_items_search").toInt(), 0);
  }

  // A file made before the index, and one where a trigger went missing: both open at once
  // with the index and its triggers in place, its lines copied in afterwards on a worker
  // in batches (ids far apart make several). Meanwhile the search finds what the plain
  // rule finds, the lines written meanwhile included; once the copy is done it goes
  // through the index and still finds the same.
  void indexIsBuiltForAnOlderFile() {
    TestEnv env;
    const qint64 cart = sale();
    const qint64 kept = line(cart, "Kính cường lực");
    for (qint64 id : {20000, 40000, 40001, 90000})
      Sql::insert("pos_cart_items", {{"id", id}, {"cart_id", cart}, {"name", QStringLiteral("Ốp lưng %1").arg(id)},
                                     {"search_slug", QStringLiteral("op lung %1").arg(id)}, {"quantity", 1}});
    const auto fillLeft = [] {
      return Sql::scalar("SELECT count(*) FROM sqlite_master WHERE name = 'pos_cart_items_search_fill'").toInt();
    };
    for (const QStringList& drop : {QStringList{"DROP TRIGGER pos_cart_items_search_insert",
                                                "DROP TRIGGER pos_cart_items_search_delete",
                                                "DROP TRIGGER pos_cart_items_search_update",
                                                "DROP TABLE pos_cart_items_search"},
                                    QStringList{"DROP TRIGGER pos_cart_items_search_update"}}) {
      for (const QString& sql : drop) Sql::exec(sql);
      DatabaseHelper::instance().close();
      DatabaseHelper::instance().database();
      // The copy's end is heard on the UI thread, which has not had its turn yet.
      QVERIFY(!SearchIndexes::hasLineIndex());
      QCOMPARE(Sql::scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'pos_cart_items_search_%' AND "
                           "type = 'trigger'")
                   .toInt(),
               3);
      QVERIFY(CartSql::lineSearchMatch("cường lực").isEmpty());
      QCOMPARE(ids(CartItemModel::getPage("cường", 1)), QList<qint64>{kept});
      compareLineSearch("lưng");
      QTRY_VERIFY(SearchIndexes::hasLineIndex());
      QCOMPARE(fillLeft(), 0);
      QCOMPARE(ids(CartItemModel::getPage("cường", 1)), QList<qint64>{kept});
      QVERIFY(!CartSql::lineSearchMatch("cường lực").isEmpty());
      for (const QString& k : keywords()) compareLineSearch(k);
    }

    // Lines written while the copy runs are found, changed and removed as written.
    for (const char* sql : {"DROP TRIGGER pos_cart_items_search_insert", "DROP TRIGGER pos_cart_items_search_delete",
                            "DROP TRIGGER pos_cart_items_search_update", "DROP TABLE pos_cart_items_search"})
      Sql::exec(sql);
    DatabaseHelper::instance().close();
    const qint64 added = line(cart, "Sạc dự phòng");
    Sql::update("pos_cart_items", {{"name", "Ốp lưng da"}, {"search_slug", "op lung da"}}, "id = ?", {40000});
    Sql::remove("pos_cart_items", "id = ?", {40001});
    Sql::update("pos_cart_items", {{"name", "Kính cường lực 9H"}}, "id = ?", {kept});
    QTRY_VERIFY(SearchIndexes::hasLineIndex());
    QCOMPARE(ids(CartItemModel::getPage("dự phòng", 1)), QList<qint64>{added});
    QCOMPARE(ids(CartItemModel::getPage("lưng da", 1)), QList<qint64>{40000});
    QCOMPARE(ids(CartItemModel::getPage("lưng 40001", 1)), QList<qint64>{});
    QCOMPARE(ids(CartItemModel::getPage("cường lực 9H", 1)), QList<qint64>{kept});
    for (const QString& k : keywords()) compareLineSearch(k);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_cart_items_search").toInt(),
             Sql::scalar("SELECT count(*) FROM pos_cart_items").toInt());
  }

  void restoreRebuildsTheIndexAndNeverTakesItFromTheDocument() {
    TestEnv env;
    line(sale(), "Dòng cũ bị thay");
    const QString path = env.path("backup.json");
    const auto write = [&](const QByteArray& json) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(json);
    };
    write(R"({"tables":{"pos_carts":[{"id":7,"user_id":1,"quantity":1,"name":"DH"}],
              "pos_cart_items":[{"id":70,"cart_id":7,"name":"Tai nghe Bluetooth","search_slug":"tai nghe bluetooth","quantity":1},
                                {"id":71,"cart_id":7,"name":"Sạc nhanh","search_slug":"sac nhanh","quantity":1}]}})");
    QVERIFY(awaitFuture(BackupViewmodel::handleRestore(path)).status);
    QCOMPARE(ids(CartItemModel::getPage("bluetooth", 1)), QList<qint64>{70});
    QVERIFY(CartItemModel::getPage("thay", 1).isEmpty());
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_cart_items_search").toInt(), 2);
    // Later writes are still followed: the triggers came back with the index.
    line(7, "Tai nghe có dây");
    QCOMPARE(CartItemModel::getPage("tai nghe", 1).size(), 2);

    // A document that names the index itself is refused, and nothing changes.
    write(R"({"tables":{"pos_cart_items":[],"pos_cart_items_search":[{"rowid":1,"name":"x"}]}})");
    QVERIFY(!awaitFuture(BackupViewmodel::handleRestore(path)).status);
    QCOMPARE(CartItemModel::getPage("tai nghe", 1).size(), 2);
    QVERIFY(SearchIndexes::hasLineIndex());
  }
};

POS_TEST(LineSearchIndexTest)
#include "line_search_index_test.moc"
