/*
 * Times the sell screen's product lookups at two catalogue sizes, each beside a bare SQLite
 * baseline. Each application benchmark has a `_Floor` twin that runs the same condition, from
 * `productKeywordClause` or a SKU match, over `kProductSelect` through `SqliteFloor`. The gap
 * between the two is the application's cost over the raw query. The first argument picks the
 * catalogue size, and `ensureDatabase` builds or opens the database of that size.
 */
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "bench_sizes.h"
#include "modules/pos/products/models/keyword_search_clause.h"
#include "modules/pos/products/models/product_model.h"
#include "sqlite_floor.h"

namespace {
// Picked by the second argument, `state.range(1)`: 0 is a brand and a number, 1 a Vietnamese
// phrase.
const QString kKeywords[] = {QStringLiteral("samsung 1234"), QStringLiteral("Điện thoại samsung")};
// The columns ProductModel reads (its own select list), for the floor.
const QString kProductSelect = QStringLiteral(
    "SELECT id, id_backend, name, name_long, sku, description, alert_quantity, category_id, category_id_backend, "
    "unit_id, unit_id_backend, price_in, created_at, updated_at, synced FROM pos_products");

// Four cases, each size with each keyword, given as {products, keyword}.
void sizesAndKeywords(benchmark::internal::Benchmark* b) {
  for (int products : {100000, 1000000})
    for (int keyword : {0, 1}) b->Args({products, keyword});
}
}  // namespace

// The product search of the sell screen: two words over the whole catalogue.
static void BM_ProductSearchTwoWords(benchmark::State& state) {
  BenchFixture::ensureDatabase(BenchFixture::Sizes::ofProducts(int(state.range(0))));
  const QString& keyword = kKeywords[state.range(1)];
  qsizetype rows = 0;
  for (auto _ : state) rows = ProductModel::searchByKeyword(keyword).size();
  // The row counts of the two twins can be set side by side to see that they find the same
  // products.
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ProductSearchTwoWords)->Apply(sizesAndKeywords)->Unit(benchmark::kMillisecond);

static void BM_ProductSearchTwoWords_Floor(benchmark::State& state) {
  BenchFixture::ensureDatabase(BenchFixture::Sizes::ofProducts(int(state.range(0))));
  const KeywordClause clause = productKeywordClause(kKeywords[state.range(1)]);
  const QString sql = kProductSelect + QStringLiteral(" WHERE ") + clause.where;
  SqliteFloor& floor = SqliteFloor::current();
  int rows = 0;
  // `run` gives back a count of rows, kept for the counter so the pair can be compared.
  for (auto _ : state) rows = floor.run(sql, clause.args);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ProductSearchTwoWords_Floor)->Apply(sizesAndKeywords)->Unit(benchmark::kMillisecond);

// The SKU field's lookup of a scanned code.
static void BM_ProductFindBySku(benchmark::State& state) {
  const int products = int(state.range(0));
  BenchFixture::ensureDatabase(BenchFixture::Sizes::ofProducts(products));
  int i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProductModel::findBySku(BenchFixture::productSku(i)));
    // Each lookup goes to a different product: with 100,000 products, i runs 1, 7920, 18481, and
    // on.
    i = (i * 7919) % products + 1;  // spread over the whole table
  }
}
BENCHMARK(BM_ProductFindBySku)->Apply(catalogueSizes)->Unit(benchmark::kMicrosecond);

static void BM_ProductFindBySku_Floor(benchmark::State& state) {
  const int products = int(state.range(0));
  BenchFixture::ensureDatabase(BenchFixture::Sizes::ofProducts(products));
  // The same lookup by SKU as the application's, asked for at most one row.
  const QString sql = kProductSelect + QStringLiteral(" WHERE sku = ? LIMIT 1");
  SqliteFloor& floor = SqliteFloor::current();
  int i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(floor.run(sql, {BenchFixture::productSku(i)}));
    i = (i * 7919) % products + 1;
  }
}
BENCHMARK(BM_ProductFindBySku_Floor)->Apply(catalogueSizes)->Unit(benchmark::kMicrosecond);
