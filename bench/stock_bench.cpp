#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "config/sql.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/services/inventory_service.h"

// The stock list's first page for a two-word keyword (the list screen's search box).
static void BM_StockKeywordPage(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getPage(1, QStringLiteral("ốp samsung")));
}
BENCHMARK(BM_StockKeywordPage)->Unit(benchmark::kMillisecond);

// A keyword that only a few products carry: the whole catalogue must be looked at.
static void BM_StockKeywordPageRare(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getPage(1, QStringLiteral("model 99999")));
}
BENCHMARK(BM_StockKeywordPageRare)->Unit(benchmark::kMillisecond);

static void BM_StockTotalStats(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getTotalStats());
}
BENCHMARK(BM_StockTotalStats)->Unit(benchmark::kMillisecond);

static void BM_StockAlertList(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getAlertStocks());
}
BENCHMARK(BM_StockAlertList)->Unit(benchmark::kMillisecond);

// A paid 5-line sale: one transaction lowering five stock levels and flagging five lines,
// committed to the file database. The stock is given back outside the timing.
static void BM_StockDecrease5Lines(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  const qint64 cart = Sql::insert(QStringLiteral("pos_carts"), {{QStringLiteral("user_id"), 1}});
  QList<InventoryLine> lines;
  for (int i = 0; i < 5; ++i) {
    const qint64 product = 1000 + i * 17;
    const qint64 variant = (product - 1) * 3 + 1;
    Sql::insert(QStringLiteral("pos_cart_items"), {{QStringLiteral("cart_id"), cart},
                                                   {QStringLiteral("product_id"), product},
                                                   {QStringLiteral("variant_id"), variant},
                                                   {QStringLiteral("quantity"), 1}});
    lines.append(InventoryLine{.id = std::nullopt, .type = QStringLiteral("product"), .productId = product,
                               .variantId = variant, .quantity = 1});
  }
  for (auto _ : state) {
    InventoryService::decreaseStock(lines, cart);
    state.PauseTiming();
    InventoryService::giveBack(lines, cart);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StockDecrease5Lines)->Unit(benchmark::kMillisecond);
