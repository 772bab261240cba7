/*
 * Tests CommentViewModel's two paths. loadComments builds a nested tree of one post's stored
 * comments by following parent_id. addComment posts a new comment to the community server with the
 * stored forum token, saves the server's answer as a local row and reloads the tree. The helpers
 * seed rows straight into the comments table and flatten a tree into short text, so one comparison
 * covers the whole shape. The failure cases all yield one fixed error map and leave the table
 * empty.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/async.h"
#include "config/json.h"
#include "config/preferences.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "config/translations.h"
#include "modules/comments/viewmodels/comment_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using comments::CommentViewModel;

namespace {
// Inserts one comment row for a post. Ids are QVariant so tests can store null parents, zero and
// non-numeric ids, and the content is made from the id.
void addRow(QVariant idBackend, QVariant parentId, qint64 postId = 1) {
  Sql::insert(QStringLiteral("comments"), {{QStringLiteral("id_backend"), idBackend},
                                           {QStringLiteral("parent_id"), parentId},
                                           {QStringLiteral("object_id"), postId},
                                           {QStringLiteral("content"), QStringLiteral("c%1").arg(idBackend.toString())}});
}

// Every node of a tree as "id(children...)" in order.
QString shape(const QVariantList& nodes) {
  QStringList parts;
  for (const QVariant& n : nodes) {
    const QVariantMap node = n.toMap();
    const QVariantList children = node.value("children").toList();
    // Example: node 1 with children 2 (which has child 3) and 5 renders as "1(2(3) 5)". A leaf
    // gets no brackets.
    parts << node.value("id_backend").toString() + (children.isEmpty() ? QString() : "(" + shape(children) + ")");
  }
  return parts.join(' ');
}
}  // namespace

// The comment tree of a post and the sending of a comment.
class CommentViewModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void treeOfRepliesToAnyDepth() {
    TestEnv env;
    addRow(1, QVariant());
    addRow(2, 1);
    addRow(3, 2);
    addRow(4, QVariant());
    addRow(5, 1);
    addRow(6, QVariant(), 2);  // another post
    CommentViewModel vm;
    QSignalSpy notified(&vm, &CommentViewModel::changed);
    vm.loadComments(1);
    // One load emits changed twice, so a listener that counts signals has to allow for both.
    QCOMPARE(notified.count(), 2);
    // Row 6 belongs to post 2 and is left out. Replies sit inside the bracket of the node whose id
    // is their parent_id.
    QCOMPARE(shape(vm.comments), QStringLiteral("1(2(3) 5) 4"));
    const QVariantMap top = vm.comments.first().toMap();
    QCOMPARE(top.value("user_name").toString(), QStringLiteral("Ẩn danh"));
    // Read with toLongLong, so a null parent and a parent of 0 both pass this check.
    QCOMPARE(top.value("parent_id").toLongLong(), 0);
    QCOMPARE(top.value("list_image_id").toList(), QVariantList());
  }

  // Parent links from outside need not form a tree: the build ends and places every
  // reachable node once.
  void circlesAndIdZeroEndAndPlaceEachNodeOnce() {
    TestEnv env;
    addRow(0, 0);    // id 0 with parent 0 would be its own child
    addRow(0, 7);    // id 0 under another node: still a top-level leaf
    addRow(10, 11);  // 10 and 11 answer each other
    addRow(11, 10);
    addRow(12, 11);  // hangs below the circle
    addRow(13, 13);  // its own parent
    addRow(20, 99);  // parent missing: not shown
    CommentViewModel vm;
    vm.loadComments(1);
    // Both id-0 rows are top-level leaves. The 10/11 circle is cut so that 10 is at top level with
    // 11 under it and 12 under 11. Row 13 appears once at top level. Row 20, whose parent 99 is
    // absent, is left out.
    QCOMPARE(shape(vm.comments), QStringLiteral("0 0 10(11(12)) 13"));
  }

  void badIdKeepsTheOldTree() {
    TestEnv env;
    addRow(1, QVariant());
    CommentViewModel vm;
    vm.loadComments(1);
    // A non-numeric server id makes the next load fail.
    addRow(QStringLiteral("x"), QVariant());
    QSignalSpy notified(&vm, &CommentViewModel::changed);
    vm.loadComments(1);
    // The failing load still emits changed twice, and the tree from the first load stays.
    QCOMPARE(notified.count(), 2);
    QCOMPARE(shape(vm.comments), QStringLiteral("1"));
  }

  void addCommentSendsStoresAndReloads() {
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/comment/store"), 200,
                 R"({"messages": "Đã gửi", "data": {"id_backend": 55, "object_id": 900, "user_id": 3, "user_name": "Lan",
                     "created_at": "2026-02-03 04:05:06", "content": "server copy"}})");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    SecureStore::instance().write(QStringLiteral("token_forum"),
                                  JsonUtil::dump(Json{{"access_token", "FT"}, {"expires_at", QDateTime::currentSecsSinceEpoch() + 600}}));
    Preferences::instance().setValue(QStringLiteral("language"), QStringLiteral("en"));
    addRow(50, QVariant(), 3);

    CommentViewModel vm;
    // Arguments: text with spaces around it, one image path, parent row 50, local post id 3 and
    // server post id 900. The returned message and id come from the server's answer.
    const QVariantMap result = awaitFuture(vm.addComment(QStringLiteral("  xin chào  "), {QStringLiteral("/tmp/a.png")}, 50, 3, 900));
    QCOMPARE(result.value("success").toBool(), true);
    QCOMPARE(result.value("message").toString(), QStringLiteral("Đã gửi"));
    QCOMPARE(result.value("id_backend").toInt(), 55);

    const FakeServer::Request seen = server.lastRequest();
    QCOMPARE(seen.method, QStringLiteral("POST"));
    QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(seen.header("Accept"), QByteArray("application/json"));
    QCOMPARE(seen.header("Authorization"), QByteArray("Bearer FT"));
    // The body carries the trimmed text and the server post id 900, not the local 3.
    const Json expected = {{"object_id", 900}, {"object_model", "Post"}, {"locale", "en"}, {"content", "xin chào"},
                           {"image", Json::array({"/tmp/a.png"})}};
    QCOMPARE(JsonUtil::dump(JsonUtil::parse(seen.body)), JsonUtil::dump(expected));

    // The answer's id_backend and user name are stored. Its object_id 900 goes into
    // object_id_backend, while object_id keeps the local post id 3. Its content field is not used.
    const auto row = Sql::selectOne(QStringLiteral("SELECT * FROM comments WHERE id_backend = 55"));
    QVERIFY(row);
    QCOMPARE(row->value("content").toString(), QStringLiteral("xin chào"));  // as sent
    QCOMPARE(row->value("parent_id").toInt(), 50);
    QCOMPARE(row->value("object_id").toInt(), 3);
    QCOMPARE(row->value("object_id_backend").toInt(), 900);
    QCOMPARE(row->value("user_name").toString(), QStringLiteral("Lan"));
    // The reload after saving shows the new comment under row 50.
    QCOMPARE(shape(vm.comments), QStringLiteral("50(55)"));
  }

  void everyFailureGivesOneMessage_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("expiresIn");
    QTest::addColumn<int>("requests");
    // A negative expiresIn stores a token that has already expired, so nothing is sent. The other
    // rows reach the server and fail on its answer.
    QTest::newRow("expired token sends nothing") << 200 << QByteArray(R"({"messages": "ok", "data": {}})") << qint64(-5) << 0;
    QTest::newRow("refused") << 422 << QByteArray(R"({"messages": "sai"})") << qint64(600) << 1;
    QTest::newRow("messages not text") << 200 << QByteArray(R"({"messages": ["a"], "data": {}})") << qint64(600) << 1;
    QTest::newRow("no data") << 200 << QByteArray(R"({"messages": "ok"})") << qint64(600) << 1;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << qint64(600) << 1;
  }
  void everyFailureGivesOneMessage() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, expiresIn);
    QFETCH(int, requests);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/comment/store"), status, body);
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    SecureStore::instance().write(QStringLiteral("token_forum"),
                                  JsonUtil::dump(Json{{"access_token", "FT"}, {"expires_at", QDateTime::currentSecsSinceEpoch() + expiresIn}}));
    CommentViewModel vm;
    const QVariantMap result = awaitFuture(vm.addComment(QStringLiteral("a"), {}, std::nullopt, 1, 2));
    // Every case gives this one map, even the 422 answer that carries its own message.
    QCOMPARE(result, (QVariantMap{{"success", false}, {"message", QStringLiteral("Có lỗi xảy ra khi gửi bình luận.")}}));
    QCOMPARE(server.requests().size(), requests);
    // The table starts empty, so zero rows means nothing was written on any failure path.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM comments")).toInt(), 0);
  }
};

POS_TEST(CommentViewModelTest)
#include "comment_view_model_test.moc"
