/*
 * Drives the post detail screen through the app's navigator, with a seeded local database and a
 * fake community server, and checks what the screen shows and which requests it sends. The first
 * test seeds a cached sub-post and a three-level comment chain, so the page must render without
 * any download. It then replies from the deepest comment and sends into a server that answers 500.
 * The second test seeds more sub-posts than three pages hold and scrolls until all of them are
 * drawn. The third checks the static file-name filter applied to thumbnail names.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "config/json.h"
#include "config/secure_store.h"
#include "config/sql.h"
#include "modules/comments/widgets/comment_widget.h"
#include "modules/comments/widgets/keyboard.h"
#include "modules/forums/views/view_screen.h"
#include "modules/route/app_routes.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

using posts::ViewScreen;

namespace {
// Inserts one comment row for object 1 with fixed HTML content. A null QVariant parent makes it
// top-level, while a backend id makes it a reply to that comment.
void addComment(int idBackend, QVariant parent, const char* user) {
  Sql::insert(QStringLiteral("comments"), {{QStringLiteral("id_backend"), idBackend}, {QStringLiteral("parent_id"), parent},
                                           {QStringLiteral("object_id"), 1}, {QStringLiteral("user_name"), QString::fromUtf8(user)},
                                           {QStringLiteral("content"), QStringLiteral("<b>hi</b>")}});
}
}  // namespace

// The post page: its cache, the reply target and the comment bar.
class PostScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void replyFromANestedReplyAnswersTheThreadAndAFailedSendKeepsTheText() {
    TestEnv env;
    FakeServer server;
    // Every comment store request fails with status 500, so the send below takes the failure path.
    server.reply(QStringLiteral("/api/comment/store"), 500, "{}");
    env.setInstallSettings({{"community_server_url", server.baseUrl()}});
    SecureStore::instance().write(QStringLiteral("token_forum"),
                                  JsonUtil::dump(Json{{"access_token", "FT"}, {"expires_at", QDateTime::currentSecsSinceEpoch() + 600}}));
    // A cached sub-post: the page opens without a download.
    Sql::insert(QStringLiteral("postvips"), {{QStringLiteral("id_backend"), 9}, {QStringLiteral("post_id"), 1},
                                             {QStringLiteral("name"), QStringLiteral("VIP")}, {QStringLiteral("list_thumb_id"), "[\"../../etc/passwd\"]"}});
    // A chain of comments: 10 is top-level, 11 answers 10, and 12 answers 11. The thumbnail entry
    // above is a path with folder steps rather than a plain name, and the card must still be
    // drawn.
    addComment(10, QVariant(), "Lan");
    addComment(11, 10, "Minh");
    addComment(12, 11, "Hoa");

    Navigator nav(AppRoutes::routes());
    nav.resize(1000, 800);
    nav.show();
    // Id 1 matches the object_id and post_id of the seeded rows, so the screen finds its data
    // locally.
    nav.pushNamed(QStringLiteral("/post_detail"), {{"id", 1}, {"id_backend", 77}, {"name", "Bài"}, {"user_name", "Tác giả A"}});
    auto* screen = qobject_cast<ViewScreen*>(nav.topPage()->screen());
    QVERIFY(screen);
    // QTRY because the comments load asynchronously. findChildren searches recursively, so nested
    // replies count toward the three.
    QTRY_COMPARE(screen->comments()->findChildren<comments::CommentWidget*>().size(), 3);
    QVERIFY(screen->vipArea()->findChild<QWidget*>(QStringLiteral("vipCard")));
    // No request so far proves the cached rows were enough to build the page.
    QVERIFY(server.requests().isEmpty());

    // "Reply" on the reply of a reply answers the top-level comment.
    comments::CommentWidget* deepest = nullptr;
    // The deepest widget is one with no reply widgets of its own that is not a direct child of the
    // comment list. With the chain 10, 11, 12 that widget is comment 12.
    for (auto* w : screen->comments()->findChildren<comments::CommentWidget*>())
      if (w->replyWidgets().isEmpty() && w->parentWidget() != screen->comments()) deepest = w;
    QVERIFY(deepest);
    QTest::mouseClick(deepest->replyButton(), Qt::LeftButton);
    // Comment 12 answers 11, which answers 10, yet the reply target is 10, the top-level comment,
    // and the label names its author.
    QCOMPARE(screen->replyToIdBackend.toInt(), 10);
    QCOMPARE(screen->replyLabel()->text(), QStringLiteral("Trả lời #Lan"));
    QVERIFY(screen->keyboard()->isVisible());

    screen->commentField()->setText(QStringLiteral("cảm ơn"));
    QTest::mouseClick(screen->keyboard()->sendButton(), Qt::LeftButton);
    // The send button is disabled right after the click while the request is in flight. It comes
    // back once the 500 response has been handled.
    QVERIFY(!screen->keyboard()->sendButton()->isEnabled());
    QTRY_VERIFY(screen->keyboard()->sendButton()->isEnabled());
    // A failed send leaves the typed text in the field and the bar open, so the comment can be
    // sent again.
    QCOMPARE(screen->commentField()->text(), QStringLiteral("cảm ơn"));
    QVERIFY(screen->keyboard()->isVisible());
    QTRY_VERIFY(!SnackBar::visibleIn(nav.window()).isEmpty());
    QCOMPARE(SnackBar::visibleIn(nav.window()).first()->text(), QStringLiteral("Có lỗi xảy ra khi gửi bình luận."));
  }

  // A post of many sub-posts opens with a page of cards; scrolling to its end draws more.
  void subPostCardsAreDrawnAPageAtATime() {
    TestEnv env;
    Sql::insert(QStringLiteral("comments"), {{QStringLiteral("object_id"), 1}, {QStringLiteral("content"), QStringLiteral("x")}});
    // All rows go in one transaction, committed before the screen opens.
    SqlTransaction many;
    // Three full pages plus a partial fourth. With a kVipPage of 10, for example, that is 35 cards
    // over four pages.
    for (int i = 1; i <= 3 * ViewScreen::kVipPage + 5; ++i)
      Sql::insert(QStringLiteral("postvips"), {{QStringLiteral("id_backend"), i}, {QStringLiteral("post_id"), 1},
                                               {QStringLiteral("name"), QStringLiteral("VIP %1").arg(i)}});
    many.commit();
    Navigator nav(AppRoutes::routes());
    nav.resize(1000, 800);
    nav.show();
    nav.pushNamed(QStringLiteral("/post_detail"), {{"id", 1}, {"id_backend", 77}, {"name", "Bài"}});
    auto* screen = qobject_cast<ViewScreen*>(nav.topPage()->screen());
    const auto cards = [screen] { return screen->vipArea()->findChildren<QWidget*>(QStringLiteral("vipCard")).size(); };
    QTRY_VERIFY(cards() > 0);
    // A few event-loop passes give any loading triggered by painting a chance to run, so the check
    // below proves that only one page is drawn until the user scrolls.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();  // paints, and what would follow a paint
    QCOMPARE(cards(), ViewScreen::kVipPage);
    auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("postScroll"));
    const int all = 3 * ViewScreen::kVipPage + 5;
    // Bounded by the total, so a screen that never draws more ends the loop. Each pass must add at
    // least one card.
    for (int step = 0; step < all && cards() < all; ++step) {
      const auto before = cards();
      // To the end as it is now laid out, again until the next page shows.
      const auto scrolledToMore = [&] {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        return cards() > before;
      };
      QTRY_VERIFY(scrolledToMore());
    }
    QCOMPARE(cards(), all);
    // Once every card is shown, the paging element is gone.
    QVERIFY(!screen->vipArea()->findChild<QWidget*>(QStringLiteral("vipPaging")));
  }

  void thumbnailsAreLookedUpByPlainNamesOnly() {
    // Only a bare name passes. Empty names, dot entries, any forward or back slash, and absolute
    // paths are all refused.
    QVERIFY(ViewScreen::isPlainFileName(QStringLiteral("resize_a.png")));
    for (const char* name : {"", ".", "..", "../a.png", "a/b.png", "a\\b.png", "/etc/passwd"})
      QVERIFY2(!ViewScreen::isPlainFileName(QString::fromUtf8(name)), name);
  }
};

POS_TEST(PostScreenTest)
#include "post_screen_test.moc"
