#include <benchmark/benchmark.h>

#include "config/app_setting_helper.h"
#include "config/sql.h"
#include "modules/pos/carts/viewmodels/cart_item_view_model.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"
#include "sales_fixture.h"

// The sales list's view models on the sales fixture, as the screens call them.

static void BM_CartListFirstLoad(benchmark::State& state) {
  BenchFixture::ensureSales();
  CartViewModel vm;
  for (auto _ : state) {
    vm.loadDatas();  // page, its lines and the four sums
    benchmark::DoNotOptimize(vm.carts);
  }
}
BENCHMARK(BM_CartListFirstLoad)->Unit(benchmark::kMillisecond);

static void BM_CartListKeywordLoad(benchmark::State& state) {
  BenchFixture::ensureSales();
  CartViewModel vm;
  for (auto _ : state) {
    vm.loadDatas(QStringLiteral("ốp samsung"));
    benchmark::DoNotOptimize(vm.carts);
  }
}
BENCHMARK(BM_CartListKeywordLoad)->Unit(benchmark::kMillisecond);

static void BM_CartListLoadMore(benchmark::State& state) {
  BenchFixture::ensureSales();
  CartViewModel vm;
  for (auto _ : state) {
    state.PauseTiming();
    vm.loadDatas();
    state.ResumeTiming();
    vm.loadMore();
    benchmark::DoNotOptimize(vm.carts);
  }
}
BENCHMARK(BM_CartListLoadMore)->Unit(benchmark::kMillisecond);

static void BM_CartLineSearchLoad(benchmark::State& state) {
  BenchFixture::ensureSales();
  CartItemViewModel vm;
  for (auto _ : state) {
    awaitFuture(vm.loadDatas(QStringLiteral("ốp lưng")));
    benchmark::DoNotOptimize(vm.items);
  }
}
BENCHMARK(BM_CartLineSearchLoad)->Unit(benchmark::kMillisecond);

// The line search's first page for a keyword that few lines carry (a dozen models'
// lines), one that no line carries, and one of two letters, which no index can narrow.
static void BM_CartLineSearchRare(benchmark::State& state) {
  static const char* keywords[] = {"model 4242", "zzz", "xq"};
  BenchFixture::ensureSales();
  CartItemViewModel vm;
  const QString keyword = QString::fromUtf8(keywords[state.range(0)]);
  state.SetLabel(keyword.toStdString());
  for (auto _ : state) {
    awaitFuture(vm.loadDatas(keyword));
    benchmark::DoNotOptimize(vm.items);
  }
}
BENCHMARK(BM_CartLineSearchRare)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same first pages by the plain rule alone (every line tested with LIKE), as the
// line search read them before its index.
static void BM_CartLineSearchRarePlain(benchmark::State& state) {
  static const char* keywords[] = {"model 4242", "zzz", "xq"};
  BenchFixture::ensureSales();
  const QString keyword = QString::fromUtf8(keywords[state.range(0)]);
  state.SetLabel(keyword.toStdString());
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sql::selectRecords<CartItemModel>(
        QStringLiteral("SELECT * FROM pos_cart_items WHERE (name LIKE ? OR search_slug LIKE ?) ORDER BY id DESC LIMIT ?"),
        {QLatin1Char('%') + keyword + QLatin1Char('%'),
         QLatin1Char('%') + AppSettingHelper::createSearchSlug(keyword) + QLatin1Char('%'), CartItemModel::kPageSize}));
  }
}
BENCHMARK(BM_CartLineSearchRarePlain)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
