/*
 * Times the receipt as a PDF and as a picture, the picture's rendering alone, a 1,000-line ledger
 * PDF, and the two reads the ledger makes for one month of the sales fixture. The print benchmarks
 * build their cart, lines, customer and invoice settings in memory from fixed values. The
 * ledger-data benchmarks read the database filled by BenchFixture::ensureSales.
 * useTemporaryFolders runs before any document is built, so the builders find the asset fonts and
 * write into a scratch folder.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "config/app_paths.h"
#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/views/print_cart_view.h"
#include "modules/pos/carts/views/print_cart_view_image.h"
#include "modules/pos/carts/views/print_list_item.h"
#include "sales_fixture.h"

// The printed documents: the receipt of one sale (PDF and picture), the ledger's data for
// one month of the sales fixture, and a ledger of 1,000 lines. Files go to a temporary
// application-support folder.

namespace {

void useTemporaryFolders() {
  // Static, so one folder lives for the whole process and every benchmark reuses it; QTemporaryDir
  // removes it when it is destroyed at exit.
  static QTemporaryDir dir;
  AppPaths::setDataDir(QStringLiteral(POS_DATA_DIR));
  AppPaths::setAppSupportDir(dir.path());
}

QList<CartItemModel> sampleLines(int count) {
  QList<CartItemModel> lines;
  for (int i = 1; i <= count; ++i) {
    // Three consecutive lines share a cart id: i = 1 and 2 go to cart 1, and i = 3 to 5 go to cart
    // 2. The quantity cycles 2, 3, 1 from i = 1, and the price rises by one per line.
    CartItemModel line({.cartId = 1 + i / 3,
                        .name = QStringLiteral("Ốp lưng Samsung Galaxy A%1 chống sốc").arg(i),
                        .quantity = 1 + i % 3,
                        .unitName = QStringLiteral("cái"),
                        .price = 120000.0 + i});
    // The day cycles through 1 to 28 so that every stamp is a valid day of the month: i = 27 gives
    // day 28, and i = 28 gives day 01.
    line.createdAt = QStringLiteral("2025-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    lines << line;
  }
  return lines;
}

CartModel sampleCart() {
  CartModel cart(QStringLiteral("Đơn"), std::nullopt, 10, QStringLiteral("paid"), 1, 1320000, 1200000, 0, 120000, 10,
                 std::nullopt, QStringLiteral("2025-03-07 14:05:00"));
  // The cart exists only in memory here, so its id and payment method are set by hand.
  cart.id = 42;
  cart.paymentMethod = QStringLiteral("cash");
  return cart;
}

InvoiceConfig sampleConfig() {
  InvoiceConfig config;
  config.companyName = QStringLiteral("Cửa hàng điện thoại Minh Anh");
  config.companyAddress = QStringLiteral("12 Lê Lợi, Huế");
  config.companyBankName = QStringLiteral("Vietcombank");
  config.currency = QStringLiteral("VND");
  return config;
}

}  // namespace

static void BM_ReceiptPdf10Lines(benchmark::State& state) {
  useTemporaryFolders();
  const CartModel cart = sampleCart();
  const QList<CartItemModel> lines = sampleLines(10);
  const GuestModel customer(QStringLiteral("Nguyễn Văn Bình"));
  // sampleConfig is rebuilt inside the loop, so building it is timed with every document.
  for (auto _ : state) benchmark::DoNotOptimize(PrintCartView::buildPdf(cart, sampleConfig(), customer, lines));
}
BENCHMARK(BM_ReceiptPdf10Lines)->Unit(benchmark::kMillisecond);

static void BM_ReceiptPicture10Lines(benchmark::State& state) {
  useTemporaryFolders();
  const CartModel cart = sampleCart();
  const QList<CartItemModel> lines = sampleLines(10);
  const GuestModel customer(QStringLiteral("Nguyễn Văn Bình"));
  for (auto _ : state) benchmark::DoNotOptimize(PrintCartViewImage::buildImage(cart, sampleConfig(), customer, lines));
}
BENCHMARK(BM_ReceiptPicture10Lines)->Unit(benchmark::kMillisecond);

// What the ledger view model reads for one month: the paid sales, then all their lines.
static void BM_LedgerDataOneMonth(benchmark::State& state) {
  // Reads the sales fixture at its default sizes.
  BenchFixture::ensureSales();
  PeriodFilter month;
  month.month = 3;
  month.year = 2025;
  qint64 lineCount = 0;
  for (auto _ : state) {
    // Two reads, as the ledger's view model makes them: first the month's sales, then all their
    // lines in one batch by sale id.
    const QList<CartModel> carts = CartModel::getAll(month);
    QList<qint64> ids;
    ids.reserve(carts.size());
    for (const CartModel& c : carts) ids << *c.id;
    const QList<CartItemModel> lines = CartItemModel::getByCartIds(ids);
    // Keeps the last iteration's count for the lines counter reported after the loop.
    lineCount = lines.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = double(lineCount);
}
BENCHMARK(BM_LedgerDataOneMonth)->Unit(benchmark::kMillisecond);

static void BM_LedgerPdf1000Lines(benchmark::State& state) {
  useTemporaryFolders();
  const QList<CartItemModel> lines = sampleLines(1000);
  for (auto _ : state) benchmark::DoNotOptimize(PrintListItem::build(sampleConfig(), lines, 123456789));
}
BENCHMARK(BM_LedgerPdf1000Lines)->Unit(benchmark::kMillisecond);

static void BM_ReceiptPictureRenderOnly(benchmark::State& state) {
  useTemporaryFolders();
  const CartModel cart = sampleCart();
  const QList<CartItemModel> lines = sampleLines(10);
  // Uses the same cart and lines as BM_ReceiptPicture10Lines but without the customer, through
  // render rather than buildImage, for comparison with that benchmark.
  for (auto _ : state) benchmark::DoNotOptimize(PrintCartViewImage::render(cart, sampleConfig(), lines));
}
BENCHMARK(BM_ReceiptPictureRenderOnly)->Unit(benchmark::kMillisecond);

static void BM_LedgerSalesOneMonth(benchmark::State& state) {
  BenchFixture::ensureSales();
  PeriodFilter month;
  month.month = 3;
  month.year = 2025;
  // Only the first of the two reads in BM_LedgerDataOneMonth, so the difference between the two
  // timings is the cost of the line read.
  for (auto _ : state) benchmark::DoNotOptimize(CartModel::getAll(month));
}
BENCHMARK(BM_LedgerSalesOneMonth)->Unit(benchmark::kMillisecond);
