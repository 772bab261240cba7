#include <benchmark/benchmark.h>

#include "customer_fixture.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/guest/viewmodels/guest_view_model.h"

namespace {
// No keyword; a keyword many customers match; one that none matches.
const char* kListKeywords[] = {"", "Nguyễn", "zzqx"};
}  // namespace

// The customer list's first page (every change of its search field runs one).
static void BM_GuestListLoadDatas(benchmark::State& state) {
  CustomerFixture::ensureCustomers();
  const QString keyword = QString::fromUtf8(kListKeywords[state.range(0)]);
  GuestViewModel vm;
  for (auto _ : state) {
    vm.loadDatas(keyword);
    benchmark::DoNotOptimize(vm.guests.size());
  }
}
BENCHMARK(BM_GuestListLoadDatas)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The customer picker's search: an empty text lists every customer; a phone prefix.
static void BM_GuestSearchByKeyword(benchmark::State& state) {
  CustomerFixture::ensureCustomers();
  const QString keyword = state.range(0) == 0 ? QString() : CustomerFixture::phone(4242).left(6);
  for (auto _ : state) benchmark::DoNotOptimize(GuestModel::searchByKeyword(keyword));
}
BENCHMARK(BM_GuestSearchByKeyword)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
