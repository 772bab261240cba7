#include <benchmark/benchmark.h>

#include <QDate>

#include "back_office_fixture.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/viewmodels/bill_view_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"
#include "modules/pos/expenses/models/expense_model.h"

// The dashboard's and the expense list's reads on the sales fixture with its back office.

namespace {
CartFilter paidSales(PeriodFilter period) { return {.period = period, .status = QStringLiteral("paid")}; }
}  // namespace

static void BM_DashboardRevenueThisMonth(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  const QDate today = QDate::currentDate();
  for (auto _ : state)
    benchmark::DoNotOptimize(CartModel::getStats(paidSales({.month = today.month(), .year = today.year()})));
}
BENCHMARK(BM_DashboardRevenueThisMonth)->Unit(benchmark::kMillisecond);

static void BM_DashboardRevenueMonthLastYear(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  const QDate today = QDate::currentDate();
  for (auto _ : state)
    benchmark::DoNotOptimize(CartModel::getStats(paidSales({.month = 3, .year = today.year() - 1})));
}
BENCHMARK(BM_DashboardRevenueMonthLastYear)->Unit(benchmark::kMillisecond);

static void BM_DashboardRevenueAllTime(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  for (auto _ : state) benchmark::DoNotOptimize(CartModel::getStats(paidSales({})));
}
BENCHMARK(BM_DashboardRevenueAllTime)->Unit(benchmark::kMillisecond);

// What the dashboard's period choice costs the sales side: setTimeFilter reloads the first
// page of paid sales with their lines and the four sums.
static void BM_DashboardSalesReload(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  const QDate today = QDate::currentDate();
  CartViewModel vm;
  vm.status = QStringLiteral("paid");
  vm.statusLabel = QStringLiteral("revenue");
  for (auto _ : state) {
    vm.setTimeFilter(QString(), today.month(), today.year(), QStringLiteral("all"));
    benchmark::DoNotOptimize(vm.finalTotal);
  }
}
BENCHMARK(BM_DashboardSalesReload)->Unit(benchmark::kMillisecond);

static void BM_InvoiceStatsMonth(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  const BillFilter filter{.month = 3, .year = 2025};
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getStats(filter));
}
BENCHMARK(BM_InvoiceStatsMonth)->Unit(benchmark::kMillisecond);

// The radio "in": one type over all dates.
static void BM_InvoiceStatsByType(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  const BillFilter filter{.type = QStringLiteral("in")};
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getStats(filter));
}
BENCHMARK(BM_InvoiceStatsByType)->Unit(benchmark::kMillisecond);

// The dashboard's whole reload on a period choice that reaches both sides: the sales
// view model (first page with lines, four sums) and the invoice view model (first page,
// three sums).
static void BM_DashboardFullReload(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  const QDate today = QDate::currentDate();
  CartViewModel sales;
  sales.status = QStringLiteral("paid");
  BillViewModel invoices;
  for (auto _ : state) {
    sales.setTimeFilter(QString(), today.month(), today.year());
    invoices.setTimeFilter(today.month(), today.year());
    benchmark::DoNotOptimize(invoices.finalTotal);
  }
}
BENCHMARK(BM_DashboardFullReload)->Unit(benchmark::kMillisecond);

static void BM_ExpenseStatsMonth(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  const ExpenseFilter filter{.period = {.month = 3, .year = 2025}, .status = QStringLiteral("paid")};
  for (auto _ : state) benchmark::DoNotOptimize(ExpenseModel::getStats(filter));
}
BENCHMARK(BM_ExpenseStatsMonth)->Unit(benchmark::kMillisecond);

static void BM_ExpenseStatsAll(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  for (auto _ : state) benchmark::DoNotOptimize(ExpenseModel::getStats({}));
}
BENCHMARK(BM_ExpenseStatsAll)->Unit(benchmark::kMillisecond);

static void BM_ExpensePageFirst(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  for (auto _ : state) benchmark::DoNotOptimize(ExpenseModel::getPage({}, 1));
}
BENCHMARK(BM_ExpensePageFirst)->Unit(benchmark::kMillisecond);

// The oldest month of the fixture, paid only: the worst page of a month filter.
static void BM_ExpensePagePaidOldMonth(benchmark::State& state) {
  BenchFixture::ensureBackOffice();
  const ExpenseFilter filter{.period = {.month = 1, .year = 2024}, .status = QStringLiteral("paid")};
  for (auto _ : state) benchmark::DoNotOptimize(ExpenseModel::getPage(filter, 1));
}
BENCHMARK(BM_ExpensePagePaidOldMonth)->Unit(benchmark::kMillisecond);
