// How long the window does not answer while a shop keeper works: a 1 ms heartbeat timer
// on the UI thread, whose longest gap during an action is the time the window stood
// still, for each list route, the till's search, the XML import, the restore and the
// start-up, on shop-sized databases. Prints a markdown table (row, one column per size).
//
//   pos_ui_answer [--sizes 20000,100000] [--rows TEXT] [--cache DIR] [--limit SECONDS]
//       --rows keeps the rows whose id contains TEXT (ids: list:/pos-product, type:s,
//       xml, restore, startup; comma-separated for several).
//   pos_ui_answer --generate SIZE --cache DIR           (internal) build one fixture
//   pos_ui_answer --row ID --size SIZE --cache DIR       (internal) measure one row
//
// Each row runs in a child process on a fresh copy of the fixture's database, so a row
// that crashes, hangs or grows does not touch the others; a row cut at the limit shows
// as "> N s". The fixtures are built once into the cache folder and reused.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <cstdio>

#include "answer_rows.h"
#include "fixture_cache.h"
#include "screen_world.h"
#include "startup_probe.h"

namespace {

constexpr double kRowMemoryCapMb = 6144;

struct Options {
  QList<int> sizes{20000, 100000};
  QStringList rowFilters;
  QString cache = QStringLiteral(POS_UI_ANSWER_CACHE);
  int limitS = 120;
};

QString loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("?");
  return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

QString sizeLabel(int products) { return QLocale(QLocale::English).toString(products) + QStringLiteral(" products"); }

bool buildFixture(const QString& program, int products, const QString& cache) {
  if (FixtureCache::isReady(cache, products)) return true;
  std::fprintf(stderr, "building the fixture of %d products in %s (once) ...\n", products, qPrintable(cache));
  QElapsedTimer clock;
  clock.start();
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(program, {QStringLiteral("--generate"), QString::number(products), QStringLiteral("--cache"), cache});
  child.waitForFinished(-1);
  const bool built = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  std::fprintf(stderr, "%s in %.0f s\n", built ? "built" : "FAILED", clock.elapsed() / 1000.0);
  return built;
}

// Runs one row's child and fills its keys: a value, or "> limit" for the measurement
// that ran over it (the ones after it did not run).
void measure(const QString& program, const AnswerRows::Row& row, int products, const Options& options,
             QHash<QString, QString>& values) {
  QProcess child;
  child.setReadChannel(QProcess::StandardOutput);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  // The application's own debug output stays out of the report.
  child.setStandardErrorFile(QProcess::nullDevice());
  child.start(program, {QStringLiteral("--row"), row.id, QStringLiteral("--size"), QString::number(products),
                        QStringLiteral("--cache"), options.cache, QStringLiteral("--limit"),
                        QString::number(options.limitS)});
  QElapsedTimer sinceBegin;
  QString running;
  QByteArray buffer;
  const qint64 limitMs = qint64(options.limitS) * 1000;
  // A row watches its own limit while the window answers; a little room for it to say
  // so. Beyond that the window did not answer: the row is cut here.
  const qint64 cutMs = limitMs + 15000;
  bool cut = false;
  QString cutWhy;
  while (true) {
    const bool more = child.waitForReadyRead(50);
    buffer += child.readAllStandardOutput();
    int end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(buffer.left(end));
      buffer.remove(0, end + 1);
      if (line.startsWith(QLatin1String("BEGIN "))) {
        running = line.mid(6);
        sinceBegin.start();
      } else if (line.startsWith(QLatin1String("RESULT "))) {
        const QString key = line.mid(7).section(QLatin1Char('\t'), 0, 0);
        values.insert(key, line.section(QLatin1Char('\t'), 1));
        if (key == running) running.clear();
      } else if (line.startsWith(QLatin1String("NOTE "))) {
        std::fprintf(stderr, "  %s\n", qPrintable(line.mid(5)));
      }
    }
    if (!more && child.state() == QProcess::NotRunning) break;
    const bool tooLong = !running.isEmpty() && sinceBegin.elapsed() > cutMs;
    // The machine is shared: a row that grows past the cap is stopped as one that lasts.
    const bool tooBig = StartupProbe::statusMb(child.processId(), "VmRSS:") > kRowMemoryCapMb;
    if (tooLong || tooBig) {
      cut = true;
      cutWhy = tooBig ? QStringLiteral("> %1 MB (stopped)").arg(qRound(kRowMemoryCapMb))
                      : QStringLiteral("> %1 s").arg(options.limitS);
      child.kill();
      child.waitForFinished(10000);
      break;
    }
  }
  if (cut && !running.isEmpty()) values.insert(running, cutWhy);
  const bool crashed = !cut && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0);
  for (const QString& key : row.keys)
    if (!values.contains(key)) values.insert(key, cut ? QStringLiteral("not run") : crashed ? QStringLiteral("crashed") : QStringLiteral("?"));
}

int runAll(const QString& program, const Options& options) {
  QElapsedTimer clock;
  clock.start();
  const QString loadBefore = loadAverage();
  QList<AnswerRows::Row> rows = AnswerRows::all();
  if (!options.rowFilters.isEmpty())
    rows.removeIf([&](const AnswerRows::Row& r) {
      for (const QString& filter : options.rowFilters)
        if (r.id.contains(filter)) return false;
      return true;
    });
  QHash<int, QHash<QString, QString>> values;
  for (int products : options.sizes) {
    if (!buildFixture(program, products, options.cache)) return 1;
    for (const AnswerRows::Row& row : rows) {
      std::fprintf(stderr, "%s at %d products ...\n", qPrintable(row.id), products);
      measure(program, row, products, options, values[products]);
    }
  }
  std::printf("UI answer: longest gap of a 1 ms UI-thread heartbeat (ms); start-up: time to settle and peak memory.\n");
  std::printf("%s, load average %s before, %s after, %.0f s in all.\n\n",
              qPrintable(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))),
              qPrintable(loadBefore), qPrintable(loadAverage()), clock.elapsed() / 1000.0);
  QString header = QStringLiteral("| row |");
  QString rule = QStringLiteral("|---|");
  for (int products : options.sizes) {
    header += QLatin1Char(' ') + sizeLabel(products) + QStringLiteral(" |");
    rule += QStringLiteral("---:|");
  }
  std::printf("%s\n%s\n", qPrintable(header), qPrintable(rule));
  for (const AnswerRows::Row& row : rows)
    for (const QString& key : row.keys) {
      QString line = QStringLiteral("| ") + key + QStringLiteral(" |");
      for (int products : options.sizes) line += QLatin1Char(' ') + values[products].value(key) + QStringLiteral(" |");
      std::printf("%s\n", qPrintable(line));
    }
  return 0;
}

int usage() {
  std::fprintf(stderr, "usage: pos_ui_answer [--sizes 20000,100000] [--rows TEXT[,TEXT]] [--cache DIR] [--limit SECONDS]\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  Options options;
  QString row, generate;
  int size = 0;
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const QString value = i + 1 < args.size() ? args[i + 1] : QString();
    if (arg == QLatin1String("--sizes")) {
      options.sizes.clear();
      for (const QString& s : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) options.sizes << s.toInt();
    } else if (arg == QLatin1String("--rows")) {
      options.rowFilters = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    } else if (arg == QLatin1String("--cache")) {
      options.cache = value;
    } else if (arg == QLatin1String("--limit")) {
      options.limitS = value.toInt();
    } else if (arg == QLatin1String("--row")) {
      row = value;
    } else if (arg == QLatin1String("--size")) {
      size = value.toInt();
    } else if (arg == QLatin1String("--generate")) {
      generate = value;
    } else {
      return usage();
    }
    ++i;
  }
  if (!generate.isEmpty()) {
    ScreenWorld world(QStringLiteral(POS_DATA_DIR), FixtureCache::folder(options.cache, generate.toInt()));
    const QString error = FixtureCache::build(options.cache, generate.toInt());
    if (!error.isEmpty()) std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
  }
  if (!row.isEmpty()) return AnswerRows::run(row, size, options.cache, options.limitS);
  if (options.sizes.isEmpty() || options.limitS <= 0) return usage();
  return runAll(QCoreApplication::applicationFilePath(), options);
}
