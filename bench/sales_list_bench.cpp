#include <benchmark/benchmark.h>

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
    vm.loadDatas(QStringLiteral("ốp lưng"));
    benchmark::DoNotOptimize(vm.items);
  }
}
BENCHMARK(BM_CartLineSearchLoad)->Unit(benchmark::kMillisecond);
