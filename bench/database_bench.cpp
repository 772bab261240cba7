#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "config/sql.h"

// The cost of one indexed lookup on the shared connection through the SQL layer: the
// floor under every record lookup.
static void BM_SqlPrimaryKeyLookup(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  int id = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sql::selectOne(QStringLiteral("SELECT * FROM pos_products WHERE id = ?"), {id}));
    id = id % 100000 + 1;
  }
}
BENCHMARK(BM_SqlPrimaryKeyLookup)->Unit(benchmark::kMicrosecond);
