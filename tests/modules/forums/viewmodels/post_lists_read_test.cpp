#include <QTest>

#include "config/async.h"
#include "config/sql.h"
#include "modules/categories/viewmodels/post_view_model.h"
#include "modules/forums/viewmodels/post_vip_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The post page's sub-posts and the category page's posts are read on a worker with a
// connection of its own: the window never waits for a post of thousands. The proof of
// the own connection is a write the shared connection has not committed yet: the worker
// cannot see it.
class PostListsReadTest : public QObject {
  Q_OBJECT

  static void vip(qint64 postId, qint64 idBackend) {
    Sql::insert("postvips", {{"id_backend", idBackend}, {"name", QStringLiteral("Vip %1").arg(idBackend)},
                             {"post_id", postId}, {"list_thumb_id", "[\"a.jpg\"]"}});
  }

 private Q_SLOTS:
  void subPostsAreReadOnAWorker() {
    TestEnv env;
    for (int i = 1; i <= 300; ++i) vip(5, i);
    vip(6, 1000);
    posts::PostVipViewModel list;
    SqlTransaction open;
    vip(5, 999);  // not committed: the shared connection alone sees it
    const NotifyFuture read = list.loadData(5);
    QVERIFY(list.isLoading());
    QVERIFY(list.vips.isEmpty());  // set only once the worker has answered
    QVERIFY(awaitFuture(read).status);
    open.commit();
    QVERIFY(!list.isLoading());
    QCOMPARE(list.vips.size(), 300);
    QCOMPARE(list.vips.first().value("list_thumb_id").toStringList(), QStringList{"a.jpg"});
    QCOMPARE(list.vips.first().value("user_name").toString(), QStringLiteral("Ẩn danh"));

    // Two reads in a row: the later one decides, whichever answers last.
    const NotifyFuture first = list.loadData(5);
    const NotifyFuture second = list.loadData(6);
    awaitFuture(first);
    awaitFuture(second);
    QCOMPARE(list.vips.size(), 1);
    QCOMPARE(list.vips.first().value("id_backend").toLongLong(), 1000);
    QVERIFY(list.errorText.isNull());

    // A read that fails keeps the list and says why.
    Sql::exec("ALTER TABLE postvips RENAME TO postvips_gone");
    QVERIFY(!awaitFuture(list.loadData(6)).status);
    QCOMPARE(list.vips.size(), 1);
    QVERIFY(list.errorText.startsWith(QStringLiteral("Lỗi load rows: ")));
    QVERIFY(!list.isLoading());
  }

  void categoryPostsAreReadOnAWorker() {
    TestEnv env;
    for (int i = 1; i <= 300; ++i) Sql::insert("posts", {{"id_backend", i}, {"category_id", 7}, {"name", "p"}});
    categories::PostViewModel list;
    SqlTransaction open;
    Sql::insert("posts", {{"id_backend", 999}, {"category_id", 7}});
    const NotifyFuture read = list.loadPosts(7);
    QVERIFY(list.postList.isEmpty());
    QVERIFY(awaitFuture(read).status);
    open.commit();
    QCOMPARE(list.postList.size(), 300);
    QCOMPARE(list.postList.first().value("id_backend").toLongLong(), 300);  // highest server id first
  }
};

POS_TEST(PostListsReadTest)
#include "post_lists_read_test.moc"
