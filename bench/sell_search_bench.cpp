#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "bench_fixture.h"
#include "config/database_helper.h"
#include "modules/pos/pos/services/sell_search.h"
#include "modules/pos/pos/viewmodels/sell_search_model.h"

// The till's keyword search runs at every change of the code input's text. Arg 0: a
// two-word keyword; arg 1: one word that matches an eighth of the catalogue; arg 2: one
// letter that matches every product (every SKU holds an "s").
namespace {
const QString& keyword(int index) {
  static const QString keywords[] = {QStringLiteral("Điện thoại samsung"), QStringLiteral("điện"), QStringLiteral("s")};
  return keywords[index];
}
}  // namespace

// From the keystroke to the first screenful in the model: the worker opens its reader
// connection, orders every match by stock and fills the first page; the UI thread only
// swaps the rows in.
static void BM_SellSearchFirstPage(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  SellSearchModel model;
  bool answered = false;
  QObject::connect(&model, &SellSearchModel::answered, [&answered] { answered = true; });
  for (auto _ : state) {
    answered = false;
    model.search(keyword(int(state.range(0))));
    while (!answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.counters["matches"] = model.matchCount();
  state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_SellSearchFirstPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One further page as the list scrolls (fetchMore): the records of 30 products with
// their variants, stock and units.
static void BM_SellSearchNextPage(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  QSqlDatabase db = DatabaseHelper::instance().database();
  const QList<qint64> ids = SellSearch::orderedMatches(db, productKeywordClause(keyword(2), QStringLiteral("p.")));
  qsizetype offset = 0;
  for (auto _ : state) {
    const QList<ProductModel> page = SellSearch::enrich(db, ids.mid(offset, SellSearchModel::kPageSize));
    benchmark::DoNotOptimize(page.data());
    offset = (offset + SellSearchModel::kPageSize) % ids.size();
  }
}
BENCHMARK(BM_SellSearchNextPage)->Unit(benchmark::kMillisecond);

// The ordered ids alone, on the shared connection (no reader to open).
static void BM_SellSearchOrder(benchmark::State& state) {
  BenchFixture::ensureDatabase();
  QSqlDatabase db = DatabaseHelper::instance().database();
  const KeywordClause clause = productKeywordClause(keyword(int(state.range(0))), QStringLiteral("p."));
  for (auto _ : state) benchmark::DoNotOptimize(SellSearch::orderedMatches(db, clause).size());
}
BENCHMARK(BM_SellSearchOrder)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
