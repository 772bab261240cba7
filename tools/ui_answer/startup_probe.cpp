/*
 * Starts the real program in a throwaway home holding a copy of the fixture's database and
 * preferences marked as set up, then samples its CPU ticks and peak memory from /proc until it
 * settles, passes the memory cap, ends or reaches the limit. It then stops the program and reports
 * through BEGIN and RESULT lines on standard output. cpuTicks and statusMb do the /proc reading.
 * print flushes each line so a reader on a pipe sees it while sampling still runs.
 */
#include "startup_probe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <deque>
#include <optional>

#include "config/preferences.h"
#include "fixture_cache.h"
#include "screen_world.h"

namespace {

constexpr int kSampleMs = 10;
constexpr int kQuietMs = 500;
constexpr qint64 kQuietTicks = 1;  // one 10 ms tick: timers and the cursor, no work
// The machine is shared: a program that grows past this is stopped and reported so.
constexpr double kMemoryCapMb = 2048;

const QString kSettledKey = QStringLiteral("start-up: settled after");
const QString kPeakKey = QStringLiteral("start-up: peak memory");

// utime + stime of the whole process, in clock ticks.
std::optional<qint64> cpuTicks(qint64 pid) {
  // A missing or unreadable stat file gives nullopt, which run takes as the process having ended.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = stat.readAll();
  // The fields after the command name, which is in parentheses and may hold blanks.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  // utime and stime are fields 14 and 15 of the line, 12 and 13 here (from "state").
  if (fields.size() < 13) return std::nullopt;
  return fields[11].toLongLong() + fields[12].toLongLong();
}

void print(const char* kind, const QString& key, const QString& value = {}) {
  if (value.isNull()) std::printf("%s %s\n", kind, qPrintable(key));
  else std::printf("%s %s\t%s\n", kind, qPrintable(key), qPrintable(value));
  // Without the flush a line could sit in the stdout buffer while the program is still being
  // sampled.
  std::fflush(stdout);
}

}  // namespace

namespace StartupProbe {

QStringList keys() { return {kSettledKey, kPeakKey}; }

// The status values are in kB, so "VmHWM:   204800 kB" gives 200 MB; 0 also when the field is
// absent.
double statusMb(qint64 pid, const QByteArray& field) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// Returns 2 only when the database copy fails; every other outcome, including a program that did
// not start, is printed as a RESULT and returns 0.
int run(int products, const QString& cache, int limitMs) {
  // The temporary home is removed when run returns, after the program has been stopped.
  QTemporaryDir home;
  const QString data = home.filePath(QStringLiteral("share"));
  const QString config = home.filePath(QStringLiteral("config"));
  // The program's folders: <XDG_DATA_HOME>/POS-Korbi and <XDG_CONFIG_HOME>/POS-Korbi.
  if (!FixtureCache::copyDatabase(cache, products, data + QStringLiteral("/POS-Korbi/databases"))) {
    std::fprintf(stderr, "cannot copy the fixture's database\n");
    return 2;
  }
  // The preferences path must be set before writeSettings and setValue so they land in the private
  // config folder.
  Preferences::setFilePath(config + QStringLiteral("/POS-Korbi/preferences.ini"));
  ScreenWorld::writeSettings();
  Preferences::instance().setValue(QStringLiteral("setting_setup_done"), QStringLiteral("1"));
  Preferences::instance().sync();

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), data);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(env);
  program.setStandardOutputFile(QProcess::nullDevice());
  program.setStandardErrorFile(home.filePath(QStringLiteral("program.log")));
  // BEGIN goes out before the start so a reader timing this key counts the start as well.
  print("BEGIN", kSettledKey);
  QElapsedTimer clock;
  program.start(QStringLiteral(POS_PROGRAM), {});
  clock.start();
  if (!program.waitForStarted(10000)) {
    print("RESULT", kSettledKey, QStringLiteral("did not start"));
    return 0;
  }
  const qint64 pid = program.processId();

  struct Sample {
    qint64 ms;
    qint64 ticks;
  };
  std::deque<Sample> window;
  std::optional<qint64> settledAt;
  double peak = 0;
  bool overCap = false;
  while (clock.elapsed() < limitMs) {
    const std::optional<qint64> ticks = cpuTicks(pid);
    if (!ticks) break;  // ended
    peak = std::max(peak, statusMb(pid, "VmHWM:"));
    if (peak > kMemoryCapMb) {
      overCap = true;
      break;
    }
    const qint64 now = clock.elapsed();
    window.push_back({now, *ticks});
    while (window.size() > 1 && now - window[1].ms >= kQuietMs) window.pop_front();
    if (now - window.front().ms >= kQuietMs && *ticks - window.front().ticks <= kQuietTicks) {
      // The settled time is the start of the quiet window, not the moment it was noticed.
      settledAt = window.front().ms;
      break;
    }
    QThread::msleep(kSampleMs);
  }
  // Checked before terminate so that an exit of the program's own is told apart from the one
  // forced here.
  const bool ended = program.waitForFinished(0) || program.state() == QProcess::NotRunning;
  program.terminate();
  if (!program.waitForFinished(5000)) {
    program.kill();
    program.waitForFinished(5000);
  }
  const qint64 stoppedAt = clock.elapsed();
  // A settled time wins over the cap, the cap over a self-exit, and only otherwise is the limit
  // reported.
  if (settledAt) print("RESULT", kSettledKey, QStringLiteral("%1 ms").arg(*settledAt));
  else if (overCap) print("RESULT", kSettledKey, QStringLiteral("not settled at %1 s (stopped)").arg(stoppedAt / 1000));
  else if (ended) print("RESULT", kSettledKey, QStringLiteral("ended by itself (exit %1)").arg(program.exitCode()));
  else print("RESULT", kSettledKey, QStringLiteral("> %1 s").arg(limitMs / 1000));
  if (overCap) print("RESULT", kPeakKey, QStringLiteral("> %1 MB (stopped)").arg(qRound(kMemoryCapMb)));
  else print("RESULT", kPeakKey, QStringLiteral("%1 MB").arg(qRound(peak)));
  return 0;
}

}  // namespace StartupProbe
