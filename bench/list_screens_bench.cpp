#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include "bench_fixture.h"
#include "modules/pos/carts/pos_cart_routes.h"
#include "modules/pos/products/products_routes.h"
#include "modules/pos/stocks/stocks_routes.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "sales_fixture.h"
#include "ui/navigator.h"

// The list screens themselves (cards, layout, paging) on the 100,000-product catalogue and
// its sales: opening a route to its first page of cards, and a further page appended when
// the list is scrolled to its end.
namespace {

struct ListRoute {
  const char* name;
  RouteTable (*routes)();
};
const ListRoute kRoutes[] = {{"/pos-product", &ProductsRoutes::routes},
                             {"/pos-stock", &StocksRoutes::routes},
                             {"/pos-cart", &PosCartRoutes::routes}};

void ensureData(int route) {
  BenchFixture::ensureDatabase();
  if (QLatin1String(kRoutes[route].name) == QLatin1String("/pos-cart")) BenchFixture::ensureSales();
}

PagedCardList* listOf(QWidget* root) { return root->findChild<PagedCardList*>(); }

// Runs the event loop until the route's list shows at least `cards` cards (or 30 s pass).
bool waitForCards(QWidget* root, int cards) {
  QElapsedTimer clock;
  clock.start();
  PagedCardList* list = nullptr;
  while (!(list = listOf(root)) || list->cards().size() < cards) {
    if (clock.elapsed() > 30000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QCoreApplication::processEvents();
  return true;
}

}  // namespace

static void BM_ListScreenOpen(benchmark::State& state) {
  const int route = int(state.range(0));
  ensureData(route);
  for (auto _ : state) {
    Navigator nav(kRoutes[route].routes());
    nav.resize(900, 700);
    nav.show();
    nav.pushNamed(QString::fromLatin1(kRoutes[route].name));
    if (!waitForCards(&nav, 20)) state.SkipWithError("no first page");
    state.PauseTiming();
    nav.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ListScreenOpen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each iteration scrolls to the end and waits for the next twenty cards: iteration n
// appends page n + 1 below the cards already shown.
static void BM_ListScreenAppendPage(benchmark::State& state) {
  const int route = int(state.range(0));
  ensureData(route);
  Navigator nav(kRoutes[route].routes());
  nav.resize(900, 700);
  nav.show();
  nav.pushNamed(QString::fromLatin1(kRoutes[route].name));
  if (!waitForCards(&nav, 20)) return state.SkipWithError("no first page");
  PagedCardList* list = listOf(&nav);
  int shown = int(list->cards().size());
  for (auto _ : state) {
    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->maximum());
    if (!waitForCards(&nav, shown + 20)) return state.SkipWithError("no further page");
    shown = int(list->cards().size());
  }
  state.counters["cards"] = shown;
}
BENCHMARK(BM_ListScreenAppendPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);
