/*
 * Tests the post page's download through ApiPostVipViewModel::apiGet. It takes the forum token,
 * fetches /api/post/<id> from the community server, stores the VIP sub-posts through PostVipModel
 * with thumbnail names, and stores the comment tree under the local post. The Servers fixture runs
 * a fake community server that also answers the app login. A fake file server on a second loopback
 * address gives out a PNG only for the stored file token. Further cases cover token states,
 * malformed answers with their messages and how many sub-posts stay stored, a concurrent write to
 * the same row, the thumbnail maker handed to PostVipModel, and the strict and lenient
 * picture-list parsers.
 */
#include <QBuffer>
#include <QImage>
#include <QTest>

#include "config/async.h"
#include "config/json.h"
#include "config/preferences.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/forums/models/post_vip_model.h"
#include "modules/forums/viewmodels/api_post_vip_view_model.h"
#include "modules/forums/viewmodels/post_view_model.h"
#include "modules/forums/viewmodels/post_vip_view_model.h"
#include "support/fake_server.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using posts::ApiPostVipViewModel;

namespace {
// Encodes a small solid-colour image as PNG in memory, so the file server answers with real image
// bytes.
QByteArray png() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Stores the forum token as JSON with an absolute expiry in epoch seconds. A past time makes it an
// expired token.
void storeForumToken(const char* access, qint64 expiresAt) {
  SecureStore::instance().write(QStringLiteral("token_forum"),
                                JsonUtil::dump(Json{{"access_token", access}, {"expires_at", expiresAt}}));
}

// The community server and the file server of one test. The file server hands its
// picture only to the bearer of the stored file-server token.
struct Servers {
  FakeServer community;
  // A second loopback address gives the file server a host of its own, apart from the community
  // server.
  FakeServer files{QHostAddress(QStringLiteral("127.0.0.2"))};
  // Body and status of each /api/post/ answer. Tests set them before calling apiGet, and the
  // handler reads them through the captured this at request time.
  QByteArray postAnswer;
  int postStatus = 200;
  explicit Servers(TestEnv& env) {
    community.setHandler([this](const FakeServer::Request& r) -> FakeServer::Response {
      // The app login hands out token NEW, which the token cases look for on the download that
      // follows.
      if (r.path == QLatin1String("/api/share/app-login")) return {200, R"({"access_token": "NEW", "expires_in": 3600})"};
      if (r.path.startsWith(QLatin1String("/api/post/"))) return {postStatus, postAnswer};
      return {404, {}};
    });
    files.setHandler([](const FakeServer::Request& r) -> FakeServer::Response {
      // Any other Authorization header gets 401. FILE is the token_client stored below.
      if (r.header("Authorization") != "Bearer FILE") return {401, "{}"};
      return {200, png(), "image/png"};
    });
    env.setInstallSettings({{"community_server_url", community.baseUrl()},
                            {"community_client_id", "c"},
                            {"community_client_secret", "s"},
                            {"file_server_url", files.baseUrl()},
                            {"file_client_id", "f"},
                            {"file_client_secret", "g"}});
    // The file token is valid for an hour, longer than any test runs.
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 3600;
    SecureStore::instance().write(QStringLiteral("token_client"),
                                  JsonUtil::dump(Json{{"access_token", "FILE"}, {"expires_at", later}}));
    // The language vi becomes the locale query of the post request.
    Preferences::instance().setValue(QStringLiteral("language"), QStringLiteral("vi"));
  }
  // Counts only post downloads, leaving out the login request. Each bool adds as 0 or 1.
  int postRequests() const {
    int n = 0;
    for (const auto& r : community.requests()) n += r.path.startsWith(QLatin1String("/api/post/"));
    return n;
  }
};

// Row count of a table whose name is pasted into the query text. Only fixed table names are
// passed.
int count(const char* table) { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }
}  // namespace

// The post page's download of VIP sub-posts and comments, and its picture lists.
class PostVipDownloadTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void storesSubPostsWithThumbnailsAndTheCommentTree() {
    TestEnv env;
    Servers servers(env);
    storeForumToken("FORUM", QDateTime::currentSecsSinceEpoch() + 3600);
    // Two sub-posts, one keyed by id and one by id_backend, and a comment tree three levels deep
    // plus another top-level comment: four comment rows in all.
    servers.postAnswer = JsonUtil::dump(Json{
        {"success", true},
        {"data", Json::array({Json{{"id", 11}, {"name", "VIP một"}, {"serve_url", (servers.files.baseUrl() + "/img/").toStdString()},
                                   {"list_image_id", Json::array({"a.png"})}, {"created_at", "2026-01-02 10:00:00"}},
                              Json{{"id_backend", 12}, {"content", "<p>x</p>"}}})},
        {"comments", Json::array({Json{{"id", 1}, {"content", "c1"}, {"replies", Json::array({Json{{"id", 2}, {"replies", Json::array({Json{{"id", 3}}})}}})}},
                                  Json{{"id_backend", 4}, {"user_name", "Lan"}}})}}).toUtf8();

    ApiPostVipViewModel vm;
    // Two rounds of the same answer show that a repeat download updates rows instead of adding
    // them.
    for (int round = 0; round < 2; ++round) {
      const NotifyBack result = awaitFuture(vm.apiGet(77, 5));
      QVERIFY2(result.status, qPrintable(result.message));
      QCOMPARE(result.message, QStringLiteral("update_success"));
      QVERIFY(!vm.isLoading());
      // The same rows on a repeat: matched by server id.
      QCOMPARE(count("postvips"), 2);
      QCOMPARE(count("comments"), 4);
    }
    const FakeServer::Request seen = servers.community.lastRequest();
    QCOMPARE(seen.path, QStringLiteral("/api/post/77"));
    QCOMPARE(seen.url.query(), QStringLiteral("locale=vi"));
    QCOMPARE(seen.header("Authorization"), QByteArray("Bearer FORUM"));
    QCOMPARE(seen.header("Accept"), QByteArray("application/json"));

    const auto vip = Sql::selectOne(QStringLiteral("SELECT * FROM postvips WHERE id_backend = 11"));
    QVERIFY(vip);
    // The thumbnail list holds each image name with a resize_ prefix, stored as JSON text beside
    // the original list.
    QCOMPARE(vip->value("list_thumb_id").toString(), QStringLiteral(R"(["resize_a.png"])"));
    QCOMPARE(vip->value("list_image_id").toString(), QStringLiteral(R"(["a.png"])"));
    // post_id is the local id 5 passed to apiGet, and post_id_backend is the server id 77.
    QCOMPARE(vip->value("post_id").toLongLong(), 5);
    QCOMPARE(vip->value("post_id_backend").toLongLong(), 77);
    QCOMPARE(vip->value("created_at").toString(), QStringLiteral("2026-01-02 10:00:00"));
    // A missing user_name stays null in the stored row.
    QVERIFY(vip->value("user_name").isNull());
    const auto other = Sql::selectOne(QStringLiteral("SELECT * FROM postvips WHERE id_backend = 12"));
    // Missing image list and name fall back to an empty JSON list and empty text.
    QCOMPARE(other->value("list_image_id").toString(), QStringLiteral("[]"));
    QCOMPARE(other->value("name").toString(), QStringLiteral(""));

    const auto parentOf = [](int id) {
      return Sql::scalar(QStringLiteral("SELECT parent_id FROM comments WHERE id_backend = ?"), {id});
    };
    QVERIFY(parentOf(1).isNull());
    QCOMPARE(parentOf(2).toInt(), 1);
    QCOMPARE(parentOf(3).toInt(), 2);
    // All four comments are tied to local post 5 with model Post.
    QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM comments WHERE object_id = 5 AND object_model = 'Post'")).toInt(), 4);

    // Reading the stored sub-posts back through the list view model gives both rows and no error
    // text.
    posts::PostVipViewModel list;
    QVERIFY(awaitFuture(list.loadData(5)).status);
    QCOMPARE(list.vips.size(), 2);
    QVERIFY(list.errorText.isNull());
  }

  // A restore writes a sub-post of the same server id while the download stores it,
  // holding its write until the download asks for the lock: the download then rewrites
  // that row.
  void subPostStoredMeanwhileIsRewritten() {
    TestEnv env;
    // The competing insert uses the same server id 12 and post 5 with a different name, so the
    // final name shows which write won.
    HeldWrite worker([] { Sql::insert("postvips", {{"id_backend", 12}, {"name", "cũ"}, {"post_id", 5}}); });
    posts::PostVipModel model({});  // its record has no pictures
    const QString error = awaitFuture(model.saveLists(Json::array({Json{{"id", 12}, {"name", "mới"}}}), 5, 77));
    QVERIFY(worker.result().status);
    QVERIFY2(error.isNull(), qPrintable(error));
    // One row carrying the download's name: the download updated the row the other writer
    // committed and did not add a second.
    QCOMPARE(count("postvips"), 1);
    QCOMPARE(Sql::scalar("SELECT name FROM postvips WHERE id_backend = 12").toString(), QStringLiteral("mới"));
  }

  // The thumbnails come from the maker handed to the model, asked with the record's
  // picture addresses; a record with pictures and no maker stops the list there.
  void thumbnailsComeFromTheHandedMaker() {
    TestEnv env;
    QStringList asked;
    // The maker records the addresses it is given and at once returns one fixed thumbnail name.
    posts::PostVipModel model([&asked](const QStringList& addresses) {
      asked = addresses;
      return readyFuture(QStringList({"resize_made.jpg"}));
    });
    const Json record{{"id", 21}, {"serve_url", "http://files/"}, {"list_image_id", Json::array({"p.png", 7})}};
    QVERIFY(awaitFuture(model.saveLists(Json::array({record}), 5, 77)).isNull());
    // Each address is serve_url joined with one image entry, and the number 7 is turned into the
    // text "7".
    QCOMPARE(asked, QStringList({"http://files/p.png", "http://files/7"}));
    QCOMPARE(Sql::scalar("SELECT list_thumb_id FROM postvips WHERE id_backend = 21").toString(), QStringLiteral(R"(["resize_made.jpg"])"));

    posts::PostVipModel without({});
    const Json other{{"id", 22}, {"serve_url", "http://files/"}, {"list_image_id", Json::array({"q.png"})}};
    // A non-null text is the error. Only record 21 from before remains.
    QVERIFY(!awaitFuture(without.saveLists(Json::array({other}), 5, 77)).isNull());
    QCOMPARE(count("postvips"), 1);
  }

  void tokenCases() {
    TestEnv env;
    Servers servers(env);
    // An empty successful answer, so any case that gets past the token step succeeds.
    servers.postAnswer = R"({"success": true, "data": [], "comments": []})";
    // Expired: nothing is sent and the token is not renewed.
    storeForumToken("OLD", QDateTime::currentSecsSinceEpoch() - 10);
    ApiPostVipViewModel vm;
    NotifyBack result = awaitFuture(vm.apiGet(1, 1));
    QCOMPARE(result.message, QStringLiteral("token_expired_please_login_again"));
    QVERIFY(servers.community.requests().isEmpty());
    QVERIFY(!vm.isLoading());

    // None stored and no account: the login's own message comes back unchanged.
    SecureStore::instance().remove(QStringLiteral("token_forum"));
    result = awaitFuture(vm.apiGet(1, 1));
    QVERIFY(!result.status);
    QCOMPARE(result.message, QStringLiteral("user_not_login"));
    QCOMPARE(servers.postRequests(), 0);

    // None stored with an account: the login runs first, then the download uses its token.
    SecureStore::instance().write(QStringLiteral("token_pay"), R"({"access_token":"ACC","expires_at":9999999999})");
    SecureStore::instance().write(QStringLiteral("profile"), R"({"username":"lan","password":"pw"})");
    result = awaitFuture(vm.apiGet(1, 1));
    QVERIFY2(result.status, qPrintable(result.message));
    // The login request comes first, and the last request, the download, carries its new token.
    QCOMPARE(servers.community.requests().first().path, QStringLiteral("/api/share/app-login"));
    QCOMPARE(servers.community.lastRequest().header("Authorization"), QByteArray("Bearer NEW"));
  }

  void failedAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("vips");
    // Columns: status and body of the post answer, the message apiGet must return, and how many
    // sub-posts end up stored.
    QTest::newRow("server error") << 500 << QByteArray(R"({"success": true, "data": [{"id": 1}], "comments": []})")
                                  << "api_backend_error" << 0;
    // Nothing stored is no update.
    QTest::newRow("success false") << 200 << QByteArray(R"({"success": false, "data": [{"id": 1}], "comments": []})")
                                   << "api_backend_error" << 0;
    QTest::newRow("data null") << 200 << QByteArray(R"({"success": true, "data": null})") << "api_backend_error" << 0;
    // The non-object element fails the whole batch before anything is stored, although {id: 1}
    // comes first.
    QTest::newRow("element not a map") << 200 << QByteArray(R"({"success": true, "data": [{"id": 1}, 2], "comments": []})")
                                       << "a sub-post is not an object" << 0;
    // The sub-posts stay; the missing comment list is the error.
    QTest::newRow("no comments") << 200 << QByteArray(R"({"success": true, "data": [{"id": 1}, {"id": 2}]})")
                                 << "\"comments\" is not a list" << 2;
    // Records are saved one at a time, so record 1 before the text id stays stored.
    QTest::newRow("id not whole") << 200 << QByteArray(R"({"success": true, "data": [{"id": 1}, {"id": "x"}], "comments": []})")
                                  << "a record has no whole-number id" << 1;
  }
  void failedAnswers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, vips);
    TestEnv env;
    Servers servers(env);
    storeForumToken("FORUM", QDateTime::currentSecsSinceEpoch() + 3600);
    // Set after the fixture is built, since the handler reads these on each request.
    servers.postStatus = status;
    servers.postAnswer = body;
    ApiPostVipViewModel vm;
    const NotifyBack result = awaitFuture(vm.apiGet(3, 9));
    QVERIFY(!result.status);
    QCOMPARE(result.message, message);
    // The stored count shows how far the save got before it failed.
    QCOMPARE(count("postvips"), vips);
    QVERIFY(!vm.isLoading());
  }

  void pictureListParsers_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("strict");   // sub-post lists this program stored
    QTest::addColumn<QStringList>("lenient");  // a post's list as the server gave it
    QTest::newRow("null") << QVariant() << QStringList() << QStringList();
    QTest::newRow("empty text") << QVariant(QString("")) << QStringList() << QStringList();
    QTest::newRow("list of texts") << QVariant(QVariantList{"a", "b"}) << QStringList{"a", "b"} << QStringList{"a", "b"};
    // For a list of numbers the strict parser returns nothing, while the lenient one turns each
    // number into text.
    QTest::newRow("list of numbers") << QVariant(QVariantList{1, 2}) << QStringList() << QStringList{"1", "2"};
    QTest::newRow("JSON list text") << QVariant(QString(R"(["x.png","y.png"])")) << QStringList{"x.png", "y.png"}
                                    << QStringList{"x.png", "y.png"};
    QTest::newRow("JSON number list") << QVariant(QString("[5,6]")) << QStringList() << QStringList{"5", "6"};
    // Text that parses as JSON but is not a list: the strict parser returns nothing, and the
    // lenient one keeps the whole text as one entry.
    QTest::newRow("one number") << QVariant(QString("12")) << QStringList() << QStringList{"12"};
    // These two rows pin the lenient parser's comma handling. "12,13" stays whole, while the
    // quoted text "a, b" splits at the comma and space and keeps its quote marks on the pieces.
    QTest::newRow("commas without brackets") << QVariant(QString("12,13")) << QStringList() << QStringList{"12,13"};
    QTest::newRow("JSON text with commas") << QVariant(QString(R"("a, b")")) << QStringList() << QStringList{"\"a", "b\""};
    QTest::newRow("not JSON") << QVariant(QString("abc.png")) << QStringList() << QStringList{"abc.png"};
    // A number value, unlike the text "12", gives an empty list from both parsers.
    QTest::newRow("a number value") << QVariant(7) << QStringList() << QStringList();
  }
  void pictureListParsers() {
    QFETCH(QVariant, value);
    QFETCH(QStringList, strict);
    QFETCH(QStringList, lenient);
    QCOMPARE(posts::PostVipViewModel::parseImageList(value), strict);
    QCOMPARE(posts::PostViewModel::parseImageList(value), lenient);
  }
};

POS_TEST(PostVipDownloadTest)
#include "post_vip_download_test.moc"
