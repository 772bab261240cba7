// Renders every route of the application to a picture, for looking at screens as a shop
// keeper would. Each route runs in a child process of this program, so a screen that
// crashes or hangs does not hide the others.
//
//   pos_screens --out DIR [--only ROUTE]    render every route (or one) into DIR
//   pos_screens --temp                       render into a temporary folder (ctest)
//   pos_screens --child ROUTE VARIANT DIR    (internal) render one picture
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <exception>

#include "config/json.h"
#include "config/view_model.h"
#include "modules/route/app_routes.h"
#include "screen_samples.h"
#include "screen_world.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

namespace {

// Every screen is shown and grabbed at this size in pixels.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// After pushing a route, the child processes events for at least kSettleMinMs, stops as soon as no
// view model is loading, and never runs past kSettleMaxMs.
constexpr int kSettleMinMs = 250;
constexpr int kSettleMaxMs = 2000;
// How long the parent waits on the oldest running child before treating it as timed out and
// killing it.
constexpr int kChildTimeoutMs = 30000;
constexpr int kParallel = 3;

// Exit codes a child reports to the parent. finish() turns them into failure lines, but forgives
// Blank for routes listed in blankByDesign().
enum ChildExit { Rendered = 0, Failed = 2, Blank = 3 };

struct Job {
  QString route;
  QString variant;
  QString arguments;  // JSON object text
  // "/" becomes "root", a leading slash is dropped and inner slashes become underscores. For
  // example, route "/pos-cart" with variant "sale" gives "pos-cart--sale.png".
  QString fileName() const {
    QString base = route == QLatin1String("/") ? QStringLiteral("root") : route.mid(route.startsWith('/') ? 1 : 0);
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    return variant.isEmpty() ? base + QStringLiteral(".png") : base + QStringLiteral("--") + variant + QStringLiteral(".png");
  }
};

// Builds one bare job with "{}" arguments for each registered route, skipping routes marked
// argumentsOnly, then one job for each sample row. With --only, only jobs for that exact route are
// kept, both bare and sample.
QList<Job> allJobs(const QString& only) {
  QSet<QString> argumentsOnly;
  for (const ScreenSample& s : screenSamples())
    if (s.argumentsOnly) argumentsOnly.insert(QString::fromUtf8(s.route));
  QList<Job> jobs;
  for (auto it = AppRoutes::routes().begin(); it != AppRoutes::routes().end(); ++it)
    if (!argumentsOnly.contains(it.key())) jobs << Job{it.key(), {}, QStringLiteral("{}")};
  for (const ScreenSample& s : screenSamples())
    jobs << Job{QString::fromUtf8(s.route), QString::fromUtf8(s.variant), QString::fromUtf8(s.arguments)};
  if (!only.isEmpty()) jobs.removeIf([&](const Job& j) { return j.route != only; });
  return jobs;
}

// A null image counts as blank, as does one where every pixel sampled on a two-pixel grid equals
// the top-left pixel.
bool isBlank(const QImage& image) {
  if (image.isNull()) return true;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      if (image.pixel(x, y) != first) return false;
  return true;
}

bool anyBusy(const QWidget* root) {
  for (const ViewModel* vm : root->findChildren<ViewModel*>())
    if (vm->isLoading()) return true;
  return false;
}

// Runs inside the child. A sample's prepare hook runs only when both the route and the exact
// argument text match, so a route's bare "{}" job never runs a hook.
int renderOne(const QString& route, const QString& argumentsJson, const QString& path) {
  ScreenWorld world(QStringLiteral(POS_DATA_DIR));
  AppTheme::apply();
  QVariantMap arguments = JsonUtil::toVariant(JsonUtil::parse(argumentsJson)).toMap();
  for (const ScreenSample& s : screenSamples())
    if (s.prepare && route == QLatin1String(s.route) && argumentsJson == QString::fromUtf8(s.arguments)) s.prepare(arguments);
  Navigator navigator(AppRoutes::routes());
  navigator.setWindowTitle(route);
  navigator.resize(kWidth, kHeight);
  navigator.show();
  navigator.pushNamed(route, arguments);
  // The first-frame work (settings, loads) settles: nothing busy, within a limit.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kSettleMaxMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (clock.elapsed() >= kSettleMinMs && !anyBusy(&navigator)) break;
  }
  // A depth of 0 means the pushed page removed itself, so there is nothing to grab.
  if (navigator.depth() == 0) {
    std::fprintf(stderr, "%s: the screen closed itself\n", qPrintable(route));
    return Failed;
  }
  const QImage image = navigator.grab().toImage();
  if (!image.save(path)) {
    std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(route), qPrintable(path));
    return Failed;
  }
  // A route that only holds a scope shows an empty page by design: a widget without any
  // child widget is no failure.
  const QWidget* screen = navigator.topPage() ? navigator.topPage()->screen() : nullptr;
  if (screen && screen->findChildren<QWidget*>().isEmpty()) return Rendered;
  return isBlank(image) ? Blank : Rendered;
}

// Runs in the parent. It returns 1 when no job matches --only or any job fails, otherwise 0.
int renderAll(const QString& program, const QString& outDir, const QString& only) {
  QDir().mkpath(outDir);
  const QList<Job> jobs = allJobs(only);
  if (jobs.isEmpty()) {
    std::fprintf(stderr, "no route named %s\n", qPrintable(only));
    return 1;
  }
  QStringList failures;
  QList<std::pair<Job, QProcess*>> running;
  int next = 0;
  auto finish = [&](const Job& job, QProcess* process) {
    // A child still running after the wait has timed out. It is killed and given 2 s to exit
    // before its status is read.
    const bool timedOut = process->state() != QProcess::NotRunning;
    if (timedOut) {
      process->kill();
      process->waitForFinished(2000);
    }
    QString why;
    if (timedOut) why = QStringLiteral("no picture within 30 s");
    else if (process->exitStatus() == QProcess::CrashExit) why = QStringLiteral("crashed");
    else if (process->exitCode() == Blank) {
      if (!blankByDesign().contains(job.route)) why = QStringLiteral("blank picture");
    } else if (process->exitCode() != Rendered)
      why = QStringLiteral("failed (exit %1)").arg(process->exitCode());
    if (!why.isEmpty()) {
      failures << job.fileName() + QStringLiteral(": ") + why;
      const QString err = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
      // Only the last 600 characters of stderr are kept, indented under the failure line.
      if (!err.isEmpty()) failures.last() += QStringLiteral("\n    ") + err.right(600).replace('\n', QStringLiteral("\n    "));
    }
    delete process;
  };
  while (next < jobs.size() || !running.isEmpty()) {
    // Free slots are filled before each wait, so up to kParallel children run while the oldest one
    // is awaited.
    while (next < jobs.size() && running.size() < kParallel) {
      const Job& job = jobs[next++];
      auto* process = new QProcess;
      process->setProcessChannelMode(QProcess::SeparateChannels);
      process->start(program, {QStringLiteral("--child"), job.route, job.arguments, QDir(outDir).filePath(job.fileName())});
      running << std::pair{job, process};
    }
    // Jobs are judged in start order: a later child that finishes early is handled only after
    // every earlier job.
    auto& [job, process] = running.first();
    process->waitForFinished(kChildTimeoutMs);
    finish(job, process);
    running.removeFirst();
  }
  // Pictures are counted as jobs minus failures, so a blank picture from a blankByDesign route
  // counts as rendered.
  std::printf("%lld pictures in %s\n", static_cast<long long>(jobs.size() - failures.size()), qPrintable(outDir));
  if (!failures.isEmpty()) {
    std::printf("%lld failed:\n", static_cast<long long>(failures.size()));
    for (const QString& f : failures) std::printf("  %s\n", qPrintable(f));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is the default so rendering needs no display. QProcess children inherit
  // the environment, so they get this setting too.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    // The child form takes exactly four arguments after the program name, and its exit code is one
    // of the ChildExit values.
    if (args.size() == 5 && args[1] == QLatin1String("--child")) return renderOne(args[2], args[3], args[4]);
    if (args.size() == 2 && args[1] == QLatin1String("--temp")) {
      // QTemporaryDir removes the folder and its pictures when dir goes out of scope after
      // renderAll returns, so --temp only checks that every route renders.
      QTemporaryDir dir;
      return renderAll(app.applicationFilePath(), dir.path(), {});
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--out")) {
      // --only is recognised only in the third and fourth arguments, right after --out DIR.
      const QString only = args.size() >= 5 && args[3] == QLatin1String("--only") ? args[4] : QString();
      return renderAll(app.applicationFilePath(), args[2], only);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return Failed;
  }
  std::fprintf(stderr, "usage: pos_screens --out DIR [--only ROUTE] | --temp\n");
  return 1;
}
