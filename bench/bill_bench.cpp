/*
 * Times the invoice register's page and totals queries over the shared invoice fixture, and the
 * reading and storing of e-invoice XML files. Each register benchmark first calls `ensureBills`,
 * which fills the catalogue database with its invoices once and then returns at once, so the timed
 * loop holds only the query. The store benchmark points the application's database at a temporary
 * folder, fills that with invoices of its own, and points back at the catalogue's folder when it
 * ends.
 */
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_fixture.h"
#include "bill_fixture.h"
#include "config/database_helper.h"
#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"

// The invoice register on 100,000 invoices, and the e-invoice file import.

static void BM_BillPageMonth(benchmark::State& state) {
  // Only the first benchmark to run pays for the fill: `ensureBills` keeps a static flag, and
  // later calls find the invoices already there.
  BenchFixture::ensureBills();
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getPage(BillFilter{.month = 3, .year = 2025}, 1));
}
BENCHMARK(BM_BillPageMonth)->Unit(benchmark::kMillisecond);

static void BM_BillPageRange(benchmark::State& state) {
  BenchFixture::ensureBills();
  // Ten months out of the fixture's invoices, which run from 2024-01-01 to the end of 2026; the
  // end bound is midnight at the start of 30 November.
  const BillFilter range{.fromDate = "2025-02-01T00:00:00.000", .toDate = "2025-11-30T00:00:00.000"};
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getPage(range, 1));
}
BENCHMARK(BM_BillPageRange)->Unit(benchmark::kMillisecond);

static void BM_BillPageNone(benchmark::State& state) {
  BenchFixture::ensureBills();
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getPage(BillFilter{}, 1));
}
BENCHMARK(BM_BillPageNone)->Unit(benchmark::kMillisecond);

static void BM_BillPageTypeRangeDeep(benchmark::State& state) {
  BenchFixture::ensureBills();
  // `fillBills` marks only three invoices in ten as "out" (b % 10 of 7, 8 or 9), so page 50 lies
  // deep inside a filtered subset of the range.
  const BillFilter range{.fromDate = "2025-02-01T00:00:00.000", .toDate = "2025-11-30T00:00:00.000", .type = "out"};
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getPage(range, 50));
}
BENCHMARK(BM_BillPageTypeRangeDeep)->Unit(benchmark::kMillisecond);

static void BM_BillStatsAll(benchmark::State& state) {
  BenchFixture::ensureBills();
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getStats(BillFilter{}));
}
BENCHMARK(BM_BillStatsAll)->Unit(benchmark::kMillisecond);

static void BM_BillStatsMonth(benchmark::State& state) {
  BenchFixture::ensureBills();
  // "in" matches seven invoices in ten, and the month narrows them to March 2025.
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getStats(BillFilter{.month = 3, .year = 2025, .type = "in"}));
}
BENCHMARK(BM_BillStatsMonth)->Unit(benchmark::kMillisecond);

static void BM_BillStatsRange(benchmark::State& state) {
  BenchFixture::ensureBills();
  const BillFilter range{.fromDate = "2025-02-01T00:00:00.000", .toDate = "2025-11-30T00:00:00.000"};
  for (auto _ : state) benchmark::DoNotOptimize(BillModel::getStats(range));
}
BENCHMARK(BM_BillStatsRange)->Unit(benchmark::kMillisecond);

// Reading a 5,000-line e-invoice file from disk into the invoice map.
static void BM_XmlView5000(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("invoice.xml"));
  QFile file(path);
  // The file is written once, before the loop, so the timed part is only the reading and parsing
  // in `viewXml`.
  file.open(QIODevice::WriteOnly);
  file.write(BenchFixture::invoiceXml(5000, QStringLiteral("C26TAA")));
  file.close();
  for (auto _ : state) {
    const NotifyBack result = ImportXmlViewModel::viewXml(path);
    if (!result.status) state.SkipWithError(result.catchError.toUtf8().constData());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_XmlView5000)->Unit(benchmark::kMillisecond);

// Storing an invoice of 1,000 lines with its goods (each run a new invoice series), beside
// 100,000 invoices. It runs on a database of its own: the goods it adds would change the
// catalogue that the other benchmarks read.
static void BM_XmlSaveBill1000(benchmark::State& state) {
  // The catalogue is built first so that `databasePath()` names its file; that folder is kept in
  // `catalogue` to point back to at the end.
  BenchFixture::ensureDatabase();
  const QString catalogue = QFileInfo(DatabaseHelper::instance().databasePath()).absolutePath();
  QTemporaryDir own;
  // From here on, `fillBills` and `storeBill` write to a fresh database in `own`, which starts
  // empty and so gets its own 100,000 invoices.
  DatabaseHelper::instance().setDirectory(own.path());
  BenchFixture::fillBills(100000);
  int run = 0;
  for (auto _ : state) {
    // Parsing is kept out of the time. `++run` gives each run the series BENCH1, BENCH2, and so
    // on, so every stored invoice is a new one.
    state.PauseTiming();
    const Json invoice =
        ImportXmlViewModel::parseXml(BenchFixture::invoiceXml(1000, QStringLiteral("BENCH%1").arg(++run)))
            .data.value<XmlInvoice>()
            .map();
    state.ResumeTiming();
    const NotifyBack result = ImportXmlViewModel::storeBill(QStringLiteral("0312345678"), invoice);
    if (!result.status) state.SkipWithError(result.message.toUtf8().constData());
  }
  // Without this, later benchmarks would open a database inside `own`, whose folder
  // `QTemporaryDir` deletes when the function returns.
  DatabaseHelper::instance().setDirectory(catalogue);
}
// Three runs only: each adds an invoice of 1,000 lines and its goods to the database.
BENCHMARK(BM_XmlSaveBill1000)->Unit(benchmark::kMillisecond)->Iterations(3);

