#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "bench_fixture.h"
#include "config/app_paths.h"
#include "config/async.h"
#include "config/sql.h"
#include "modules/categories/models/post_queries.h"
#include "modules/categories/viewmodels/api_load_view_model.h"
#include "modules/categories/viewmodels/category_menu_view_model.h"
#include "modules/galleries/viewmodels/create_thumbnail_viewmodel.h"

// The community cache at a busy forum's size, in the shop's database file.
namespace {

// 200,000 posts over 20 categories of 10,000 posts each (server ids 1..20).
void ensurePosts() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  BenchFixture::ensureDatabase();
  if (Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM posts")).toInt() >= 200000) return;
  Sql::exec(QStringLiteral("DELETE FROM posts"));
  SqlTransaction transaction;
  SqlStatement insert(QStringLiteral(
      "INSERT INTO posts (id_backend, name, content, likes, vips, sort, user_name, category_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
  for (int i = 0; i < 200000; ++i)
    insert.run({i + 1, QStringLiteral("Bài viết %1 về điện thoại").arg(i), QStringLiteral("<p>Nội dung %1</p>").arg(i), i % 50,
                i % 7, i, QStringLiteral("Thành viên %1").arg(i % 300), i % 20 + 1});
  transaction.commit();
}

// A category tree: `count` categories, ten roots, each further one under an earlier one.
Json categoryTree(int count) {
  std::vector<Json> nodes(count);
  for (int i = 0; i < count; ++i)
    nodes[i] = Json{{"id", i + 1}, {"name", QStringLiteral("Danh mục %1").arg(i).toStdString()}, {"description", nullptr},
                    {"content", "<p>Mô tả</p>"}, {"children", Json::array()}};
  // Built from the leaves up so that each node holds its finished children.
  for (int i = count - 1; i >= 10; --i) nodes[(i - 10) / 4]["children"].push_back(nodes[i]);
  Json roots = Json::array();
  for (int i = 0; i < std::min(count, 10); ++i) roots.push_back(nodes[i]);
  return roots;
}

void resetCategories(int count) {
  Sql::exec(QStringLiteral("DELETE FROM categories"));
  if (count == 0) return;
  categories::ApiLoadViewModel loader;
  loader.saveCategory(categoryTree(count));
}

}  // namespace

// The post list of one category of 10,000 among 200,000 posts.
static void BM_GetPostsOfOneCategory(benchmark::State& state) {
  ensurePosts();
  for (auto _ : state) benchmark::DoNotOptimize(categories::getPosts(7));
  state.counters["rows"] = double(categories::getPosts(7).size());
}
BENCHMARK(BM_GetPostsOfOneCategory)->Unit(benchmark::kMillisecond);

static void BM_BuildCategoryTree(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  resetCategories(5000);
  for (auto _ : state) benchmark::DoNotOptimize(categories::CategoryMenuViewModel::buildCategoryTree());
}
BENCHMARK(BM_BuildCategoryTree)->Unit(benchmark::kMillisecond);

// Storing a downloaded tree of 2,000 categories into an empty table.
static void BM_SaveCategoryTree(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  const Json tree = categoryTree(2000);
  categories::ApiLoadViewModel loader;
  for (auto _ : state) {
    state.PauseTiming();
    resetCategories(0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(loader.saveCategory(tree));
  }
}
BENCHMARK(BM_SaveCategoryTree)->Unit(benchmark::kMillisecond);

// One thumbnail of a camera-sized JPEG, both passes.
static void BM_CropImage(benchmark::State& state) {
  QTemporaryDir dir;
  AppPaths::setAppSupportDir(dir.path());
  QImage photo(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
  }
  const QString source = dir.filePath(QStringLiteral("camera.jpg"));
  photo.save(source, "JPEG", 90);
  galleries::CreateThumbnailViewmodel vm;
  for (auto _ : state) benchmark::DoNotOptimize(awaitFuture(vm.cropImage(source)));
  AppPaths::setAppSupportDir(QString());
}
BENCHMARK(BM_CropImage)->Unit(benchmark::kMillisecond)->UseRealTime();
