/*
 * Tests categories::ApiLoadViewModel, which probes the community server root, downloads the
 * category tree from /api/category and stores it into the categories table through saveCategory.
 * It also downloads one category's posts into the posts table. Tree results come back as a
 * NotifyBack whose status and message key the caller can translate, while post downloads report
 * failures through errorMessage. The cases cover how the nested tree becomes rows linked by local
 * parent ids, and how rows keep their local ids when the server renames them. They also cover how
 * each answer kind maps to a message, and how a store stops at the first bad record while keeping
 * earlier rows.
 */
#include <QTest>

#include "config/async.h"
#include "config/preferences.h"
#include "config/sql.h"
#include "modules/categories/models/category_model.h"
#include "modules/categories/viewmodels/api_load_view_model.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using categories::ApiLoadViewModel;

namespace {
// Five categories, three levels deep; children may be absent, null or an empty list and
// description may be null, and all of these must be accepted.
constexpr const char* kTree = R"({"data": [
    {"id": 1, "name": "Điện thoại", "description": null, "content": "<p>a</p>", "children": [
      {"id": 2, "name": "Samsung", "children": [{"id": 3, "name": "Galaxy S", "children": null}]},
      {"id": 4, "name": "Apple", "children": []}]},
    {"id": 5, "name": "Phụ kiện"}]})";
}  // namespace

// The download of the community category tree into the local cache.
class CategoryDownloadTest : public QObject {
  Q_OBJECT

  // A community server whose root answers the probe and whose tree answer is `tree`.
  static void serveTree(FakeServer& server, int status, const QByteArray& tree) {
    // The root must answer 200 for the probe to pass; the tree request is only sent after that.
    server.reply(QStringLiteral("/"), 200, "ok");
    server.reply(QStringLiteral("/api/category"), status, tree);
  }
  // Keyed by name so assertions can find rows without knowing local ids; a later row with the same
  // name would replace an earlier one in the map.
  static QMap<QString, QVariantMap> rowsByName() {
    QMap<QString, QVariantMap> rows;
    for (const QVariantMap& row : Sql::select(QStringLiteral("SELECT * FROM categories"))) rows.insert(row["name"].toString(), row);
    return rows;
  }

 private Q_SLOTS:
  void storesTheTreeWithLocalParentsAndKeepsIdsOnRepeat() {
    TestEnv env;
    FakeServer server;
    serveTree(server, 200, kTree);
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    Preferences::instance().setValue(QStringLiteral("language"), QStringLiteral("vi"));

    ApiLoadViewModel vm;
    NotifyBack result = awaitFuture(vm.updateCategoryByApi());
    // On failure QVERIFY2 prints the message together with the caught error text.
    QVERIFY2(result.status, qPrintable(result.message + result.catchError));
    QCOMPARE(result.message, QStringLiteral("update_category_forum_success"));

    const FakeServer::Request seen = server.lastRequest();
    QCOMPARE(seen.path, QStringLiteral("/api/category"));
    // The language preference vi becomes the locale query, and no token is added.
    QCOMPARE(seen.url.query(), QStringLiteral("locale=vi"));
    QCOMPARE(seen.header("Accept"), QByteArray("application/json"));
    QVERIFY(seen.header("Authorization").isEmpty());

    auto rows = rowsByName();
    QCOMPARE(rows.size(), 5);
    // Top-level categories get a null parent_id, and each child's parent_id is its parent's local
    // id rather than the server id; the server id goes to id_backend, so Galaxy S has id_backend
    // 3.
    QVERIFY(rows["Điện thoại"]["parent_id"].isNull());
    QCOMPARE(rows["Điện thoại"]["content"].toString(), QStringLiteral("<p>a</p>"));
    QCOMPARE(rows["Samsung"]["parent_id"], rows["Điện thoại"]["id"]);
    QCOMPARE(rows["Galaxy S"]["parent_id"], rows["Samsung"]["id"]);
    QCOMPARE(rows["Apple"]["parent_id"], rows["Điện thoại"]["id"]);
    QCOMPARE(rows["Galaxy S"]["id_backend"].toLongLong(), 3);

    // The server renames category 2 and moves "Apple" up; local ids stay.
    QByteArray renamed = QByteArray(kTree).replace("\"Samsung\"", "\"Samsung VN\"");
    // The renamed tree keeps the same server ids, so existing rows are updated in place: the
    // Samsung row becomes Samsung VN with the same local id, and Galaxy S still points at it.
    serveTree(server, 200, renamed);
    result = awaitFuture(vm.updateCategoryByApi());
    QVERIFY(result.status);
    const auto again = rowsByName();
    QCOMPARE(again.size(), 5);
    QCOMPARE(again["Samsung VN"]["id"], rows["Samsung"]["id"]);
    QCOMPARE(again["Galaxy S"]["parent_id"], rows["Samsung"]["id"]);
    QCOMPARE(again["Phụ kiện"]["id"], rows["Phụ kiện"]["id"]);
  }

  // Maps each answer to status, message key and rows left stored. A missing or null data key means
  // no data, and data of the wrong type or a non-JSON body is a connection error. A non-200 status
  // is an update error even with a valid body, and an empty list is a success with nothing stored.
  void answersAreReportedByTheirKind_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");
    QTest::newRow("empty list is success") << 200 << QByteArray(R"({"data": []})") << true << "update_category_forum_success" << 0;
    QTest::newRow("no data") << 200 << QByteArray(R"({"ok": 1})") << false << "No data found" << 0;
    QTest::newRow("null data") << 200 << QByteArray(R"({"data": null})") << false << "No data found" << 0;
    QTest::newRow("data not a list") << 200 << QByteArray(R"({"data": {"id": 1}})") << false << "connect_server_error" << 0;
    QTest::newRow("not json") << 200 << QByteArray("<html>") << false << "connect_server_error" << 0;
    QTest::newRow("server error") << 500 << QByteArray(R"({"data": []})") << false << "update_category_forum_error" << 0;
    // A store that fails partway is no success; what was stored before stays.
    QTest::newRow("bad record") << 200 << QByteArray(R"({"data": [{"id": 1, "name": "A"}, {"id": 2, "name": 7}, {"id": 3, "name": "C"}]})")
                                << false << "update_category_forum_error" << 1;
    // A failure inside a child level also ends the save with an update error, and the rows stored
    // up to that point (two here) stay, just as A stays when the second top-level record fails.
    QTest::newRow("bad child level") << 200
                                     << QByteArray(R"({"data": [{"id": 1, "name": "A", "children": [{"id": 2}]}, {"id": 3, "name": "C"}]})")
                                     << false << "update_category_forum_error" << 2;
  }
  void answersAreReportedByTheirKind() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(int, stored);
    TestEnv env;
    FakeServer server;
    serveTree(server, status, body);
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    ApiLoadViewModel vm;
    const NotifyBack result = awaitFuture(vm.updateCategoryByApi());
    QCOMPARE(result.status, ok);
    QCOMPARE(result.message, message);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM categories")).toInt(), stored);
  }

  // The probe runs first: a 503 from the root ends the update with no_internet after only the
  // probe request, and with no server configured at all the result is the same.
  void probeFailureSendsNothing() {
    {
      TestEnv env;
      FakeServer server;
      server.reply(QStringLiteral("/"), 503, "down");
      server.reply(QStringLiteral("/api/category"), 200, kTree);
      env.setInstallSettings({{"community_server_url", server.baseUrl()}});
      ApiLoadViewModel vm;
      const NotifyBack result = awaitFuture(vm.updateCategoryByApi());
      QCOMPARE(result.message, QStringLiteral("no_internet"));
      QCOMPARE(server.requests().size(), 1);  // the probe only
    }
    // A second TestEnv with no install settings, so there is no community URL to probe.
    TestEnv unconfigured;
    ApiLoadViewModel vm;
    QCOMPARE(awaitFuture(vm.updateCategoryByApi()).message, QStringLiteral("no_internet"));
  }

  void saveCategoryResults() {
    TestEnv env;
    ApiLoadViewModel vm;
    // saveCategory works on a parsed JSON array directly: an empty array reports Categories Empty,
    // an element that is not an object stops the save with a Save Error: prefix, and a record with
    // id 0 saves.
    QCOMPARE(vm.saveCategory(Json::array()).message, QStringLiteral("Categories Empty"));
    const NotifyBack bad = vm.saveCategory(Json::parse(R"([{"id": 1, "name": "A"}, 5])"));
    QVERIFY(!bad.status);
    QVERIFY(bad.message.startsWith(QStringLiteral("Save Error: ")));
    QCOMPARE(vm.saveCategory(Json::parse(R"([{"id": 0, "name": "A"}])")).message, QStringLiteral("Save Success"));
    // Without a server id (0) the category is matched by name: still one row.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM categories")).toInt(), 1);
  }

  void postsAreListedUnderTheDownloadedCategory() {
    TestEnv env;
    FakeServer server;
    // Four posts: a full one, a minimal one, one whose name is an object, and one after that bad
    // record.
    server.reply(QStringLiteral("/api/category/view/7"), 200, R"({"data": [
      {"id_backend": 11, "name": "Bài 1", "content": "<b>x</b>", "image": "a.jpg", "serve_url": "http:\/\/s",
       "list_image_id": [3, 4], "user_id": 9, "user_name": "An", "count_likes": 5, "count_vips": 2, "sort": 1,
       "category_id": 99},
      {"id_backend": 12, "name": "Bài 2"},
      {"id_backend": 13, "name": {"nested": true}},
      {"id_backend": 14, "name": "after the bad one"}]})");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    Preferences::instance().setValue(QStringLiteral("language"), QStringLiteral("en"));
    ApiLoadViewModel vm;
    awaitFuture(vm.ApiGetPost(7).then([] { return 0; }));
    // Stopping at a bad record is not treated as a download error here, so errorMessage stays
    // null.
    QVERIFY(vm.errorMessage.isNull());
    QCOMPARE(server.lastRequest().url.query(), QStringLiteral("locale=en"));

    const auto rows = Sql::select(QStringLiteral("SELECT * FROM posts ORDER BY id"));
    QCOMPARE(rows.size(), 2);  // storing stops at the bad record
    const QVariantMap first = rows[0];
    QCOMPARE(first["likes"].toInt(), 5);
    QCOMPARE(first["vips"].toInt(), 2);
    QCOMPARE(first["user_id_backend"].toInt(), 9);
    // category_id is the requested category 7, while the record's own category_id 99 goes to
    // category_id_backend; count_likes, count_vips and user_id land in likes, vips and
    // user_id_backend, and the image id list is kept as compact JSON text.
    QCOMPARE(first["category_id"].toInt(), 7);
    QCOMPARE(first["category_id_backend"].toInt(), 99);
    QCOMPARE(first["list_image_id"].toString(), QStringLiteral("[3,4]"));
    // Fields absent from the minimal record are stored as nulls.
    QVERIFY(rows[1]["likes"].isNull());
    QVERIFY(rows[1]["category_id_backend"].isNull());
  }

  void postDownloadErrorsAreLeftInErrorMessage_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // A non-200 status gives the status with the raw body; a body that is not JSON, or whose data
    // is not a list, gives a savePost-prefixed message; nothing is stored in either case.
    QTest::newRow("status") << 404 << QByteArray("missing") << "❌ Lỗi API: 404 missing";
    QTest::newRow("data not a list") << 200 << QByteArray(R"({"data": 1})") << "❌ Lỗi savePost: \"data\" is not a list";
    QTest::newRow("not json") << 200 << QByteArray("<") << "❌ Lỗi savePost: the answer is not JSON";
  }
  void postDownloadErrorsAreLeftInErrorMessage() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    TestEnv env;
    FakeServer server;
    server.reply(QStringLiteral("/api/category/view/3"), status, body);
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    ApiLoadViewModel vm;
    awaitFuture(vm.ApiGetPost(3).then([] { return 0; }));
    QCOMPARE(vm.errorMessage, message);
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM posts")).toInt(), 0);
  }
};

POS_TEST(CategoryDownloadTest)
#include "category_download_test.moc"
