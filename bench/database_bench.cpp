/*
 * Times a primary-key lookup on pos_products through the application's Sql layer and, beside it,
 * through SqliteFloor on the same database, at each catalogue size that catalogueSizes applies.
 */
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "bench_sizes.h"
#include "config/sql.h"
#include "sqlite_floor.h"

namespace {
const QString kPrimaryKeyLookup = QStringLiteral("SELECT * FROM pos_products WHERE id = ?");
}

// The cost of one indexed lookup on the shared connection through the SQL layer: the
// floor under every record lookup.
static void BM_SqlPrimaryKeyLookup(benchmark::State& state) {
  const int products = int(state.range(0));
  BenchFixture::ensureDatabase(BenchFixture::Sizes::ofProducts(products));
  int id = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sql::selectOne(kPrimaryKeyLookup, {id}));
    // Steps through ids in 1..products so that successive lookups land on scattered rows: with
    // 1,000 products, id 1 is followed by 920 ((1 * 7919) % 1000 + 1).
    id = (id * 7919) % products + 1;
  }
}
BENCHMARK(BM_SqlPrimaryKeyLookup)->Apply(catalogueSizes)->Unit(benchmark::kMicrosecond);

// Uses the same query and the same id sequence as the benchmark above, so the two timings differ
// only in the caller.
static void BM_SqlPrimaryKeyLookup_Floor(benchmark::State& state) {
  const int products = int(state.range(0));
  BenchFixture::ensureDatabase(BenchFixture::Sizes::ofProducts(products));
  SqliteFloor& floor = SqliteFloor::current();
  int id = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(floor.run(kPrimaryKeyLookup, {id}));
    id = (id * 7919) % products + 1;
  }
}
BENCHMARK(BM_SqlPrimaryKeyLookup_Floor)->Apply(catalogueSizes)->Unit(benchmark::kMicrosecond);
