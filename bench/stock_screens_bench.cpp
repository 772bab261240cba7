#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "modules/pos/stocks/viewmodels/log_view_model.h"
#include "modules/pos/stocks/viewmodels/stock_view_model.h"

// What the stock screens ask of their view models, names of the rows filled.

// The stock list's first page: 0 no keyword, 1 a two-word keyword, 2 ordered by quantity.
static void BM_StockScreenFirstPage(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  StockViewModel vm;
  const int mode = int(state.range(0));
  for (auto _ : state) {
    if (mode == 0) benchmark::DoNotOptimize(vm.loadDatas());
    if (mode == 1) benchmark::DoNotOptimize(vm.loadDatas(QStringLiteral("ốp samsung")));
    if (mode == 2) benchmark::DoNotOptimize(vm.loadDatas(QString(), QStringLiteral("desc")));
  }
  state.counters["rows"] = double(vm.items.size());
}
BENCHMARK(BM_StockScreenFirstPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Scrolling far down the stock list: the load that reaches page 50.
static void BM_StockScreenLoadMorePage50(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  StockViewModel vm;
  for (auto _ : state) {
    state.PauseTiming();
    vm.page = 49;
    vm.hasMore = true;
    vm.items.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(vm.loadMore());
  }
  state.counters["rows"] = double(vm.items.size());
}
BENCHMARK(BM_StockScreenLoadMorePage50)->Unit(benchmark::kMillisecond);

// The stock history's first page: 0 a type and a month range, 1 a single day.
static void BM_StockHistoryFirstPage(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  LogViewModel vm;
  const bool day = state.range(0) == 1;
  for (auto _ : state) {
    if (day) {
      benchmark::DoNotOptimize(vm.setTimeFilter(QStringLiteral("2026-05-13"), std::nullopt, std::nullopt));
    } else {
      benchmark::DoNotOptimize(vm.setTimeFilterRange(3, 5, QStringLiteral("out"), 2026));
    }
  }
  state.counters["rows"] = double(vm.items.size());
}
BENCHMARK(BM_StockHistoryFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The unfiltered history's page 50.
static void BM_StockHistoryLoadMorePage50(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  LogViewModel vm;
  for (auto _ : state) {
    state.PauseTiming();
    vm.page = 49;
    vm.hasMore = true;
    vm.items.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(vm.loadMore());
  }
  state.counters["rows"] = double(vm.items.size());
}
BENCHMARK(BM_StockHistoryLoadMorePage50)->Unit(benchmark::kMillisecond);

// The stock entry's suggestions at each keystroke: 0 one letter, 1 two words.
static void BM_StockEntrySuggestions(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  const QString text = state.range(0) == 0 ? QStringLiteral("s") : QStringLiteral("ốp samsung");
  for (auto _ : state) benchmark::DoNotOptimize(stocks::AddViewModel::suggestionsFor(text));
  state.counters["rows"] = double(stocks::AddViewModel::suggestionsFor(text).size());
}
BENCHMARK(BM_StockEntrySuggestions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
