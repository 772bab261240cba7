#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <QString>

#include "config/async.h"
#include "config/json.h"
#include "config/sql.h"
#include "modules/pos/pos/services/pos_download.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "sales_fixture.h"

namespace {

// A size of /proc/self/status in MB: "VmHWM:" the peak resident size since the last
// reset, "VmRSS:" the resident size now, "RssAnon:" the heap and stacks (not the mapped
// database file).
double statusMb(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}
double peakResidentMb() { return statusMb("VmHWM:"); }
double currentResidentMb() { return statusMb("VmRSS:"); }
double anonymousMb() { return statusMb("RssAnon:"); }

// Samples the anonymous memory every 5 ms while it lives: the kernel keeps no peak of it.
class AnonymousPeak {
 public:
  AnonymousPeak() : start_(anonymousMb()), peak_(start_) {
    thread_ = std::thread([this] {
      while (!stop_) {
        peak_ = std::max(peak_.load(), anonymousMb());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~AnonymousPeak() { stop(); }
  double growth() {
    stop();
    return peak_ - start_;
  }

 private:
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  double start_;
  std::atomic<double> peak_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Starts a new peak at the current size, so the peak of one run is its own.
void resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// The longest time the calling (UI) thread went without answering a 1 ms timer while it
// lives: the window's longest freeze.
class Heartbeat {
 public:
  Heartbeat() {
    clock_.start();
    last_ = 0;
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    timer_.start(1);
  }
  double longestGapMs() {
    const qint64 now = clock_.nsecsElapsed();
    return double(std::max(longest_, now - last_)) / 1e6;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

QString builtDocument() {
  const std::optional<QString> file = awaitFuture(BackupViewmodel::prepareInternalFile(), 600000);
  return file.value_or(QString());
}

}  // namespace

// The whole sales fixture (100,000 products, 300,000 variants and stock rows, 300,000
// history rows, 400,000 sales with about 1,000,000 lines) streamed into the document.
static void BM_BackupWholeFixture(benchmark::State& state) {
  BenchFixture::ensureSales();
  double growth = 0, peak = 0, bytes = 0, anonGrowth = 0, gap = 0;
  for (auto _ : state) {
    const double before = currentResidentMb();
    resetPeak();
    AnonymousPeak anonymous;
    Heartbeat heartbeat;
    const QString file = builtDocument();
    gap = heartbeat.longestGapMs();
    peak = peakResidentMb();
    growth = peak - before;
    anonGrowth = anonymous.growth();
    if (file.isEmpty()) {
      state.SkipWithError("backup not built");
      break;
    }
    bytes = double(QFile(file).size());
  }
  state.counters["peak_rss_MB"] = peak;
  state.counters["peak_growth_MB"] = growth;
  state.counters["anon_peak_growth_MB"] = anonGrowth;
  state.counters["document_MB"] = bytes / (1024.0 * 1024.0);
  state.counters["ui_longest_gap_ms"] = gap;
}
BENCHMARK(BM_BackupWholeFixture)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same document restored: every table replaced in one transaction.
static void BM_RestoreWholeFixture(benchmark::State& state) {
  BenchFixture::ensureSales();
  const QString built = builtDocument();
  const QString file = built + QStringLiteral(".restore");
  QFile::remove(file);
  QFile::copy(built, file);
  double growth = 0, peak = 0, anonGrowth = 0, gap = 0;
  for (auto _ : state) {
    const double before = currentResidentMb();
    resetPeak();
    AnonymousPeak anonymous;
    Heartbeat heartbeat;
    const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(file), 600000);
    gap = heartbeat.longestGapMs();
    peak = peakResidentMb();
    growth = peak - before;
    anonGrowth = anonymous.growth();
    if (!result.status) {
      state.SkipWithError("restore failed");
      break;
    }
  }
  QFile::remove(file);
  state.counters["peak_rss_MB"] = peak;
  state.counters["peak_growth_MB"] = growth;
  state.counters["anon_peak_growth_MB"] = anonGrowth;
  state.counters["ui_longest_gap_ms"] = gap;
}
BENCHMARK(BM_RestoreWholeFixture)->Unit(benchmark::kMillisecond)->Iterations(1);

// A parsed download of 10,000 products, 10,000 customers and 20,000 sales stored on the
// sales fixture, all of them new (they are taken out again outside the timing).
constexpr qint64 kDownloadBase = 50'000'000;

const Json& benchDownload() {
  static const Json answer = [] {
    constexpr qint64 kBase = kDownloadBase;
    Json a = Json::object();
    a["config"] = Json{{"id", 1}, {"company_name", "Shop"}};
    a["categories"] = Json::array();
    Json products = Json::array();
    for (qint64 i = 0; i < 10000; ++i)
      products.push_back(Json{{"id", kBase + i}, {"name", "Sản phẩm " + std::to_string(i)},
                              {"sku", "DL-" + std::to_string(i)}, {"description", nullptr}, {"updated_at", "2026-01-01 10:00:00"}});
    Json guests = Json::array();
    for (qint64 i = 0; i < 10000; ++i)
      guests.push_back(Json{{"id", kBase + i}, {"name", "Khách " + std::to_string(i)}, {"phone", "09" + std::to_string(i)}});
    Json carts = Json::array();
    for (qint64 i = 0; i < 20000; ++i)
      carts.push_back(Json{{"id", kBase + i}, {"name", "HD-" + std::to_string(i)}, {"total_quantity", 2}, {"total", "150000"},
                           {"final_total", 165000.0}, {"user_id", 1}, {"guest_id", kBase + i % 10000}, {"status", "paid"},
                           {"created_at", "2026-05-01 09:00:00"}, {"cart_items", Json::array()}});
    a["products"] = std::move(products);
    a["guests"] = std::move(guests);
    a["carts"] = std::move(carts);
    return a;
  }();
  return answer;
}

void removeDownloaded() {
  for (const char* table : {"pos_carts", "pos_guests", "pos_products"})
    Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id_backend >= ?").arg(QLatin1String(table)), {kDownloadBase});
}

// The whole answer in one call: what the window waited for when the download was stored
// in one piece on the UI thread.
static void BM_StoreDownload(benchmark::State& state) {
  BenchFixture::ensureSales();
  const Json& answer = benchDownload();
  for (auto _ : state) {
    try {
      PosDownload::store(answer);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    state.PauseTiming();
    removeDownloaded();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreDownload)->Unit(benchmark::kMillisecond);

// The same answer in the download's slices: the whole time, and the longest a single
// slice held the thread (what the window waits for at most).
static void BM_StoreDownloadInSlices(benchmark::State& state) {
  BenchFixture::ensureSales();
  auto answer = std::shared_ptr<const Json>(std::shared_ptr<const Json>(), &benchDownload());
  double longest = 0;
  int slices = 0;
  for (auto _ : state) {
    PosDownload::Job job(answer);
    try {
      bool done = false;
      slices = 0;
      while (!done) {
        const auto start = std::chrono::steady_clock::now();
        done = job.step(15);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++slices;
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    state.PauseTiming();
    removeDownloaded();
    state.ResumeTiming();
  }
  state.counters["longest_hold_ms"] = longest;
  state.counters["slices"] = slices;
}
BENCHMARK(BM_StoreDownloadInSlices)->Unit(benchmark::kMillisecond);

// The same answer as the full download stores it: on a worker, its progress told to this
// (UI) thread. The longest time this thread went without answering is the window's.
static void BM_StoreDownloadOffThread(benchmark::State& state) {
  BenchFixture::ensureSales();
  auto answer = std::shared_ptr<const Json>(std::shared_ptr<const Json>(), &benchDownload());
  double gap = 0;
  int reports = 0;
  for (auto _ : state) {
    QObject context;
    reports = 0;
    Heartbeat heartbeat;
    const NotifyBack result =
        awaitFuture(PosDownload::storeOffThread(answer, &context, [&](const PosDownload::Counts&) { ++reports; }), 600000);
    gap = std::max(gap, heartbeat.longestGapMs());
    if (!result.status) {
      state.SkipWithError(qPrintable(result.message));
      break;
    }
    state.PauseTiming();
    removeDownloaded();
    state.ResumeTiming();
  }
  state.counters["ui_longest_gap_ms"] = gap;
  state.counters["reports"] = reports;
}
BENCHMARK(BM_StoreDownloadOffThread)->Unit(benchmark::kMillisecond);
