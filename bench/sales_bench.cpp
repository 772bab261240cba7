/*
 * Times the sales screens' database work on the sales fixture: saving a paid sale, the summary
 * statistics for one month, a quarter and all time, the list's first page under several filters,
 * and the keyword search over sale lines. pageWithLines and keywordPath issue queries in the same
 * order the sales list does, so each iteration measures that whole sequence. Every benchmark first
 * calls BenchFixture::ensureSales, which builds the data at most once per process.
 */
#include <benchmark/benchmark.h>

#include "config/sql.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/add_cart_view_model.h"
#include "modules/pos/stocks/services/inventory_service.h"
#include "sales_fixture.h"

namespace {
// The first list page as the sales list shows it: 20 sales with their lines attached.
void pageWithLines(const CartFilter& filter) {
  // Reads page 1 of the filtered sales, then the lines of all those sales in a single query by id.
  QList<CartModel> carts = CartModel::getPage(filter, 1);
  QList<qint64> ids;
  for (const CartModel& c : carts) ids << *c.id;
  const QList<CartItemModel> lines = CartItemModel::getByCartIds(ids);
  // Matches each line to its sale by comparing cart ids, making one pass over all the lines for
  // each sale.
  for (CartModel& c : carts)
    for (const CartItemModel& l : lines)
      if (l.cartId == *c.id) c.items << l;
  benchmark::DoNotOptimize(carts);
}

// The keyword path of the sales list: matching lines, their sales, those sales' lines.
void keywordPath(const QString& keyword) {
  QList<qint64> cartIds;
  // A sale id appears once for each of its matching lines; getByIds receives the list as it is,
  // repeats included.
  for (const CartItemModel& l : CartItemModel::searchByKeyword(keyword)) cartIds << l.cartId;
  QList<CartModel> carts = CartModel::getByIds(cartIds);
  QList<qint64> ids;
  for (const CartModel& c : carts) ids << *c.id;
  benchmark::DoNotOptimize(CartItemModel::getByCartIds(ids));
}
}  // namespace

// A paid 5-line sale at the till: stock check, sale row, lines, stock, history, commit on
// the file database. The sale is taken back outside the timing.
static void BM_SaleSavePaid5Lines(benchmark::State& state) {
  BenchFixture::ensureSales();
  AddCartViewModel vm;
  for (int i = 0; i < 5; ++i) {
    // Picks five products 31 apart, starting at 2000, and the first of each product's three
    // variants: product 2000 gives variant (2000 - 1) * 3 + 1 = 5998.
    const qint64 product = 2000 + i * 31;
    const qint64 variant = (product - 1) * 3 + 1;
    // Raises the stock of those variants so that the sale's stock check passes on every iteration.
    Sql::exec(QStringLiteral("UPDATE pos_inventory_movements SET quantity = 1000000 WHERE variant_id = ?"), {variant});
    vm.addProductVariantById(product, variant);
  }
  SaveCartRequest request{.lines = vm.items, .paymentMethod = QStringLiteral("cash"), .status = QStringLiteral("paid"),
                          .userId = 1};
  // Sums the request's totals from the lines the view model built; finalTotal equals total, with
  // no discount or VAT.
  for (const CartItemModel& l : vm.items) {
    request.total += l.total;
    request.totalCost += l.totalCost;
  }
  request.finalTotal = request.total;
  // The highest log id before any timed save. Each cleanup deletes the logs above it. On an empty
  // table, max is NULL and reads as 0, so every log is deleted.
  const qint64 lastLog = Sql::scalar(QStringLiteral("SELECT max(id) FROM pos_inventory_logs")).toLongLong();
  for (auto _ : state) {
    const NotifyBack result = vm.saveCart(request);
    // Cleanup runs outside the timing. It returns the stock, deletes the sale with its lines and
    // drops the new logs, so every save starts from the same state.
    state.PauseTiming();
    if (!result.status) {
      state.SkipWithError("saveCart failed");
      break;
    }
    // The saved sale's id comes back in the result's data.
    const qint64 id = result.data.toLongLong();
    InventoryService::giveBack(CartItemModel::inventoryLines(request.lines), id);
    CartModel::deleteFullCart(id);
    Sql::exec(QStringLiteral("DELETE FROM pos_inventory_logs WHERE id > ?"), {lastLog});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaleSavePaid5Lines)->Unit(benchmark::kMillisecond);

static void BM_SaleStatsMonthOfYear(benchmark::State& state) {
  BenchFixture::ensureSales();
  for (auto _ : state)
    benchmark::DoNotOptimize(CartModel::getStats({.period = {.month = 3, .year = 2025}, .status = QStringLiteral("paid")}));
}
BENCHMARK(BM_SaleStatsMonthOfYear)->Unit(benchmark::kMillisecond);

static void BM_SaleStatsThreeMonths(benchmark::State& state) {
  BenchFixture::ensureSales();
  // Gives the quarter as explicit bounds instead of a month and year.
  const PeriodFilter quarter{.fromDate = QStringLiteral("2025-04-01T00:00:00.000"),
                             .toDate = QStringLiteral("2025-06-30T00:00:00.000")};
  for (auto _ : state) benchmark::DoNotOptimize(CartModel::getStats({.period = quarter, .status = QStringLiteral("paid")}));
}
BENCHMARK(BM_SaleStatsThreeMonths)->Unit(benchmark::kMillisecond);

static void BM_SaleStatsAll(benchmark::State& state) {
  BenchFixture::ensureSales();
  for (auto _ : state) benchmark::DoNotOptimize(CartModel::getStats({.status = QStringLiteral("paid")}));
}
BENCHMARK(BM_SaleStatsAll)->Unit(benchmark::kMillisecond);

static void BM_SaleFirstPage(benchmark::State& state) {
  BenchFixture::ensureSales();
  for (auto _ : state) pageWithLines({});
}
BENCHMARK(BM_SaleFirstPage)->Unit(benchmark::kMillisecond);

static void BM_SaleFirstPageStatusMonth(benchmark::State& state) {
  BenchFixture::ensureSales();
  for (auto _ : state) pageWithLines({.period = {.month = 6, .year = 2025}, .status = QStringLiteral("paid")});
}
BENCHMARK(BM_SaleFirstPageStatusMonth)->Unit(benchmark::kMillisecond);

static void BM_SaleFirstPageCustomer(benchmark::State& state) {
  BenchFixture::ensureSales();
  // Filters by the customer id that regularCustomer returns, which is 17.
  for (auto _ : state) pageWithLines({.guestId = BenchFixture::regularCustomer()});
}
BENCHMARK(BM_SaleFirstPageCustomer)->Unit(benchmark::kMillisecond);

static void BM_SaleKeywordPath(benchmark::State& state) {
  BenchFixture::ensureSales();
  for (auto _ : state) keywordPath(QStringLiteral("ốp samsung"));
}
BENCHMARK(BM_SaleKeywordPath)->Unit(benchmark::kMillisecond);

// A keyword that only a few lines carry: the lines are looked at until the oldest.
static void BM_SaleKeywordPathRare(benchmark::State& state) {
  BenchFixture::ensureSales();
  for (auto _ : state) keywordPath(QStringLiteral("model 99999"));
}
BENCHMARK(BM_SaleKeywordPathRare)->Unit(benchmark::kMillisecond);

static void BM_SaleLineSearchPage(benchmark::State& state) {
  BenchFixture::ensureSales();
  // The line search's first page on its own, without loading the sales the lines belong to.
  for (auto _ : state) benchmark::DoNotOptimize(CartItemModel::getPage(QStringLiteral("ốp lưng"), 1));
}
BENCHMARK(BM_SaleLineSearchPage)->Unit(benchmark::kMillisecond);
