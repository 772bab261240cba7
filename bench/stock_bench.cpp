#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "bench_sizes.h"
#include "config/sql.h"
#include "modules/pos/products/models/keyword_search_clause.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/services/inventory_service.h"
#include "sqlite_floor.h"

// The floors below run the statements of InventoryMovementModel and InventoryService
// word for word.
namespace {
const InventoryMovementModel::Statements& stock = InventoryMovementModel::statements();
const QString kStockUpdate = QStringLiteral(
    "UPDATE pos_inventory_movements SET quantity = quantity + ? WHERE product_id = ? AND variant_id = ?");
const QString kFlagUpdate = QStringLiteral(
    "UPDATE pos_cart_items SET is_stock_deducted = ? WHERE cart_id = ? AND product_id = ? AND variant_id = ?");

void setUp(benchmark::State& state) {
  BenchFixture::ensureDatabase(BenchFixture::Sizes::ofProducts(int(state.range(0))));
}
}  // namespace

// The stock list's first page for a two-word keyword (the list screen's search box).
static void BM_StockKeywordPage(benchmark::State& state) {
  setUp(state);
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getPage(1, QStringLiteral("ốp samsung")));
}
BENCHMARK(BM_StockKeywordPage)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

static void BM_StockKeywordPage_Floor(benchmark::State& state) {
  setUp(state);
  const KeywordClause plain = keywordSearchClause(QStringLiteral("ốp samsung"), QStringLiteral("p."));
  const QString sql = stock.recentKeywordPage.arg(plain.where);
  const QVariantList args = QVariantList{3000} + plain.args + QVariantList{20, 0};
  SqliteFloor& floor = SqliteFloor::current();
  for (auto _ : state) benchmark::DoNotOptimize(floor.run(sql, args));
}
BENCHMARK(BM_StockKeywordPage_Floor)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

// A keyword that only a few products carry: the whole catalogue must be looked at.
static void BM_StockKeywordPageRare(benchmark::State& state) {
  setUp(state);
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getPage(1, QStringLiteral("model 99999")));
}
BENCHMARK(BM_StockKeywordPageRare)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

// The totals as the UI thread would compute them (the stock screen reads them on a worker).
static void BM_StockTotalStats(benchmark::State& state) {
  setUp(state);
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getTotalStats());
}
BENCHMARK(BM_StockTotalStats)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

static void BM_StockTotalStats_Floor(benchmark::State& state) {
  setUp(state);
  SqliteFloor& floor = SqliteFloor::current();
  for (auto _ : state) benchmark::DoNotOptimize(floor.run(stock.totalStats));
}
BENCHMARK(BM_StockTotalStats_Floor)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

// What the UI thread spends on the totals the stock screen shows: starting the worker and
// taking its answer (the rest runs on the worker while the window goes on).
static void BM_StockTotalStatsOnWorker(benchmark::State& state) {
  setUp(state);
  for (auto _ : state) benchmark::DoNotOptimize(awaitFuture(InventoryMovementModel::loadTotalStats()));
}
BENCHMARK(BM_StockTotalStatsOnWorker)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first page of the low-stock list as the stock screen shows it.
static void BM_StockAlertPage(benchmark::State& state) {
  setUp(state);
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getAlertStocksPage(1));
}
BENCHMARK(BM_StockAlertPage)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

static void BM_StockAlertPage_Floor(benchmark::State& state) {
  setUp(state);
  SqliteFloor& floor = SqliteFloor::current();
  for (auto _ : state) benchmark::DoNotOptimize(floor.run(stock.alertPage, {20, 0}));
}
BENCHMARK(BM_StockAlertPage_Floor)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

// The whole low-stock list, for the callers that need every row.
static void BM_StockAlertList(benchmark::State& state) {
  setUp(state);
  for (auto _ : state) benchmark::DoNotOptimize(InventoryMovementModel::getAlertStocks());
}
BENCHMARK(BM_StockAlertList)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

static void BM_StockAlertList_Floor(benchmark::State& state) {
  setUp(state);
  SqliteFloor& floor = SqliteFloor::current();
  for (auto _ : state) benchmark::DoNotOptimize(floor.run(stock.alertList));
}
BENCHMARK(BM_StockAlertList_Floor)->Apply(catalogueSizes)->Unit(benchmark::kMillisecond);

namespace {
struct SaleLine {
  qint64 product;
  qint64 variant;
};
// Five lines of one cart, as a paid sale has them.
QList<SaleLine> cartOfFive(qint64& cart) {
  cart = Sql::insert(QStringLiteral("pos_carts"), {{QStringLiteral("user_id"), 1}});
  QList<SaleLine> lines;
  for (int i = 0; i < 5; ++i) {
    const qint64 product = 1000 + i * 17;
    const qint64 variant = (product - 1) * 3 + 1;
    Sql::insert(QStringLiteral("pos_cart_items"), {{QStringLiteral("cart_id"), cart},
                                                   {QStringLiteral("product_id"), product},
                                                   {QStringLiteral("variant_id"), variant},
                                                   {QStringLiteral("quantity"), 1}});
    lines.append({product, variant});
  }
  return lines;
}
}  // namespace

// A paid 5-line sale: one transaction lowering five stock levels and flagging five lines,
// committed to the file database. The stock is given back outside the timing.
static void BM_StockDecrease5Lines(benchmark::State& state) {
  setUp(state);
  qint64 cart = 0;
  QList<InventoryLine> lines;
  for (const SaleLine& line : cartOfFive(cart))
    lines.append(InventoryLine{.id = std::nullopt, .type = QStringLiteral("product"), .productId = line.product,
                               .variantId = line.variant, .quantity = 1});
  for (auto _ : state) {
    InventoryService::decreaseStock(lines, cart);
    state.PauseTiming();
    InventoryService::giveBack(lines, cart);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StockDecrease5Lines)->Apply(catalogueSizes)->Unit(benchmark::kMicrosecond);

static void BM_StockDecrease5Lines_Floor(benchmark::State& state) {
  setUp(state);
  qint64 cart = 0;
  const QList<SaleLine> lines = cartOfFive(cart);
  SqliteFloor& floor = SqliteFloor::current();
  auto apply = [&](int direction) {
    floor.execute("BEGIN");
    for (const SaleLine& line : lines) {
      floor.run(kStockUpdate, {direction, line.product, line.variant});
      floor.run(kFlagUpdate, {direction < 0 ? 1 : 0, cart, line.product, line.variant});
    }
    floor.execute("COMMIT");
  };
  for (auto _ : state) {
    apply(-1);
    state.PauseTiming();
    apply(+1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StockDecrease5Lines_Floor)->Apply(catalogueSizes)->Unit(benchmark::kMicrosecond);
