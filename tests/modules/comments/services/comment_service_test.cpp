/*
 * Checks how CommentService::saveListsComment flattens a downloaded JSON comment list, nested
 * replies included, into the local comments table. Rows are keyed by server id and tied to a post
 * through the local and server object ids passed in. Each reply stores the server id of its direct
 * parent, and missing fields get defaults. Saving a known server id again updates that row in
 * place. A non-integer id raises DatabaseError after the records before it were written.
 */
#include <QTest>

#include "config/database_helper.h"
#include "config/json.h"
#include "config/sql.h"
#include "modules/comments/services/comment_service.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using comments::CommentService;

namespace {
// Returns the stored row for one server id, or an empty map when none exists, so a missing row
// fails the value checks instead of crashing.
QVariantMap rowOf(int idBackend) {
  return Sql::selectOne(QStringLiteral("SELECT * FROM comments WHERE id_backend = ?"), {idBackend}).value_or(QVariantMap());
}
}  // namespace

// Downloaded comment lists in the local table.
class CommentServiceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void storesRepliesUnderTheirParentAndUpdatesInPlace() {
    TestEnv env;
    const Json list = JsonUtil::parse(QByteArray(R"([
        {"id": 7, "content": "<p>a</p>", "user_id": 3, "user_name": "Lan", "created_at": "2026-01-01",
         "list_image_id": [1, 2], "replies": [
           {"id_backend": 8, "id": 99, "replies": [{"id": 9}]}]},
        {"id_backend": null, "id": 10}])"));
    CommentService service;
    service.saveListsComment(list, 4, 40, std::nullopt);
    // Four rows: 7, its reply 8, that reply's reply 9, and the record keyed only by id 10.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM comments")).toInt(), 4);

    const QVariantMap top = rowOf(7);
    QVERIFY(top.value("parent_id").isNull());
    QCOMPARE(top.value("content").toString(), QStringLiteral("<p>a</p>"));
    QCOMPARE(top.value("list_image_id").toString(), QStringLiteral("[1,2]"));
    QCOMPARE(top.value("user_id_backend").toInt(), 3);
    QCOMPARE(top.value("object_id").toInt(), 4);
    QCOMPARE(top.value("object_id_backend").toInt(), 40);
    QCOMPARE(top.value("object_model").toString(), QStringLiteral("Post"));
    QCOMPARE(rowOf(8).value("parent_id").toInt(), 7);
    QCOMPARE(rowOf(9).value("parent_id").toInt(), 8);  // a reply of a reply: its direct parent
    const QVariantMap plain = rowOf(10);               // "id" stands in for a null id_backend
    QCOMPARE(plain.value("user_name").toString(), QStringLiteral("Ẩn danh"));
    QCOMPARE(plain.value("list_image_id").toString(), QStringLiteral("[]"));
    QCOMPARE(plain.value("content").toString(), QStringLiteral(""));
    QVERIFY(plain.value("created_at").isNull());

    // Downloading again rewrites the same rows, parent included.
    const qint64 localId = rowOf(9).value("id").toLongLong();
    // Saving reply 9 alone, at top level, keeps its local id but clears the parent link it had
    // under 8.
    service.saveListsComment(JsonUtil::parse(QByteArray(R"([{"id": 9, "content": "moved"}])")), 4, 40, std::nullopt);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM comments")).toInt(), 4);
    QCOMPARE(rowOf(9).value("id").toLongLong(), localId);
    QCOMPARE(rowOf(9).value("content").toString(), QStringLiteral("moved"));
    QVERIFY(rowOf(9).value("parent_id").isNull());
  }

  void stopsAtTheFirstIdThatIsNotWhole() {
    TestEnv env;
    CommentService service;
    const Json list = JsonUtil::parse(QByteArray(R"([{"id": 1}, {"id": "2"}, {"id": 3}])"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.saveListsComment(list, 1, 1, std::nullopt));
    // One row left means record 1 was kept when the text id "2" threw, and record 3 was never
    // reached.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM comments")).toInt(), 1);
    // A fractional number is rejected the same way as text.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.saveListsComment(JsonUtil::parse(QByteArray(R"([{"id": 1.5}])")), 1, 1, std::nullopt));
  }
};

POS_TEST(CommentServiceTest)
#include "comment_service_test.moc"
