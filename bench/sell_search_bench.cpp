#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "modules/pos/pos/services/sell_search.h"

// The till's keyword search (products, variants, stock, units, order by stock): it runs at
// every change of the code input's text. Arg 0: a two-word keyword; arg 1: one word that
// matches much of the catalogue.
static void BM_SellKeywordSearch(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  const QString keywords[] = {QStringLiteral("Điện thoại samsung"), QStringLiteral("điện")};
  const QString& keyword = keywords[state.range(0)];
  qsizetype rows = 0;
  for (auto _ : state) {
    const QList<ProductModel> found = SellSearch::searchProducts(keyword);
    rows = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_SellKeywordSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
