#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "modules/pos/products/models/product_model.h"

// The product search of the sell screen: two words over the whole catalogue.
static void BM_ProductSearchTwoWords(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  const QString keywords[] = {QStringLiteral("samsung 1234"), QStringLiteral("Điện thoại samsung")};
  const QString& keyword = keywords[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(ProductModel::searchByKeyword(keyword));
}
BENCHMARK(BM_ProductSearchTwoWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The SKU field's lookup of a scanned code.
static void BM_ProductFindBySku(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  int i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProductModel::findBySku(BenchFixture::productSku(i)));
    i = (i * 7919) % 100000 + 1;  // spread over the whole table
  }
}
BENCHMARK(BM_ProductFindBySku)->Unit(benchmark::kMicrosecond);
