/*
 * Fills the `comments` and `postvips` tables of the shared database once per process and times the
 * post page's loading of a comment tree and of a sub-post list. Each fill function keeps a static
 * flag so that only its first call does any work, and each writes its rows in one transaction with
 * a single prepared statement. The comment rows are kept when a database already holds enough of
 * them, but the sub-posts are deleted and written again in every process.
 */
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "config/sql.h"
#include "modules/comments/viewmodels/comment_view_model.h"
#include "modules/forums/viewmodels/post_vip_view_model.h"

// The post page's reads of a busy forum's cache.
namespace {

// The first `kPostComments` rows belong to post 1; the rest spread over posts 2 to 2001.
constexpr int kCommentRows = 500000;
constexpr int kPostComments = 5000;  // post 1: 1,000 threads of five levels

void ensureComments() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  BenchFixture::ensureDatabase();
  // A database that already holds enough comments is used as it is; otherwise the table is
  // emptied, so the counts per post come out exact.
  if (Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM comments")).toInt() >= kCommentRows) return;
  Sql::exec(QStringLiteral("DELETE FROM comments"));
  SqlTransaction transaction;
  SqlStatement insert(QStringLiteral(
      "INSERT INTO comments (id_backend, content, user_name, parent_id, object_id, object_model, list_image_id, created_at) "
      "VALUES (?, ?, ?, ?, ?, 'Post', '[]', '2026-01-01 10:00:00')"));
  for (int i = 0; i < kCommentRows; ++i) {
    const int idBackend = i + 1;
    const bool ofPost = i < kPostComments;
    // On post 1 each comment answers the one before it within its thread of five.
    const QVariant parent = ofPost && i % 5 != 0 ? QVariant(idBackend - 1) : QVariant();
    // The 2 + i % 2000 spreads the other 495,000 comments over 2,000 posts, about 247 each.
    const int post = ofPost ? 1 : 2 + i % 2000;
    insert.run({idBackend, QStringLiteral("<p>Bình luận số %1</p>").arg(i), QStringLiteral("Thành viên %1").arg(i % 300), parent, post});
  }
  transaction.commit();
}

void ensureVips() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  BenchFixture::ensureDatabase();
  // Unlike the comments, the sub-posts are deleted and written again in every process.
  Sql::exec(QStringLiteral("DELETE FROM postvips"));
  SqlTransaction transaction;
  SqlStatement insert(QStringLiteral(
      "INSERT INTO postvips (id_backend, name, content, serve_url, list_thumb_id, list_image_id, post_id, post_id_backend) "
      "VALUES (?, ?, ?, 'https://files/', ?, ?, ?, 900)"));
  for (int i = 0; i < 3000; ++i)
    insert.run({i + 1, QStringLiteral("VIP %1").arg(i), QStringLiteral("<p>Nội dung %1</p>").arg(i),
                QStringLiteral(R"(["resize_%1a.jpg","resize_%1b.jpg"])").arg(i), QStringLiteral(R"(["%1a.jpg","%1b.jpg"])").arg(i),
                i < 1000 ? 1 : 2 + i % 10});
  transaction.commit();
}

}  // namespace

// The comment tree of a post with 5,000 comments among 500,000.
static void BM_LoadCommentsOfOnePost(benchmark::State& state) {
  ensureComments();
  comments::CommentViewModel vm;
  for (auto _ : state) vm.loadComments(1);
  // The counter is read from the view model after the loop, so it holds the size of the last
  // load's result.
  state.counters["threads"] = double(vm.comments.size());
}
BENCHMARK(BM_LoadCommentsOfOnePost)->Unit(benchmark::kMillisecond);

// The sub-post list of a post with 1,000 sub-posts.
static void BM_PostVipLoadData(benchmark::State& state) {
  ensureVips();
  posts::PostVipViewModel vm;
  for (auto _ : state) vm.loadData(1);
  state.counters["vips"] = double(vm.vips.size());
}
BENCHMARK(BM_PostVipLoadData)->Unit(benchmark::kMillisecond);
