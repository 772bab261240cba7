#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "modules/pos/products/viewmodels/add_product_view_model.h"
#include "modules/pos/products/viewmodels/list_product_view_model.h"

// The product list's first page (variants, stock and unit name filled): every keystroke
// of its search field runs one.
static void BM_ProductListFirstPage(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  const QString keywords[] = {QString(), QStringLiteral("Điện thoại samsung")};
  const QString& keyword = keywords[state.range(0)];
  ListProductViewModel vm;
  for (auto _ : state) benchmark::DoNotOptimize(vm.loadDatas(keyword));
  state.counters["rows"] = double(vm.products.size());
}
BENCHMARK(BM_ProductListFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The list's page 50, as scrolling far down asks for it.
static void BM_ProductListLoadMorePage50(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  ListProductViewModel vm;
  for (auto _ : state) {
    state.PauseTiming();
    vm.page = 49;
    vm.hasMore = true;
    vm.products.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(vm.loadMore());
  }
  state.counters["rows"] = double(vm.products.size());
}
BENCHMARK(BM_ProductListLoadMorePage50)->Unit(benchmark::kMillisecond);

// The product form's opening: one product with its variants, all units and categories.
static void BM_ProductFormLoad(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  AddProductViewModel vm;
  qint64 id = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vm.loadProduct(id));
    benchmark::DoNotOptimize(vm.loadUnits());
    benchmark::DoNotOptimize(vm.loadCategories());
    id = (id * 7919) % 100000 + 1;
  }
}
BENCHMARK(BM_ProductFormLoad)->Unit(benchmark::kMillisecond);
