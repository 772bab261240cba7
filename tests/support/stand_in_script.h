#pragma once

// Stand-in programs for tests of code that starts child processes: small shell scripts
// written into the test's folder. `failTimes` makes the first N runs fail (a counter file
// keeps the count across runs); every run appends its arguments, one per line and
// framed by "[...]", to `argsLog()`.

#include <QDir>
#include <QFile>
#include <QString>

class StandInScript {
 public:
  // `body` runs after the bookkeeping; "$RUN" holds the number of this run (1, 2, ...).
  StandInScript(const QString& dir, const QString& name, const QString& body, int failTimes = 0,
                const QString& failBody = QStringLiteral("echo \"failed $RUN\" >&2; exit 1"))
      : path_(QDir(dir).filePath(name)), counter_(path_ + QStringLiteral(".count")),
        args_(path_ + QStringLiteral(".args")) {
    QDir().mkpath(dir);
    const QString text = QStringLiteral(
                             "#!/bin/sh\n"
                             "RUN=$(($(cat '%1' 2>/dev/null || echo 0) + 1)); echo $RUN > '%1'\n"
                             "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '%2'; done; echo '--' >> '%2'\n"
                             "if [ $RUN -le %3 ]; then %4; fi\n")
                             .arg(counter_, args_)
                             .arg(failTimes)
                             .arg(failBody) +
                         body + QLatin1Char('\n');
    QFile f(path_);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  }

  const QString& path() const { return path_; }
  int runs() const { return read(counter_).trimmed().toInt(); }
  // The arguments of every run: one "[arg]" line each, runs ended by "--".
  QString argsLog() const { return read(args_); }

 private:
  static QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QString path_, counter_, args_;
};
