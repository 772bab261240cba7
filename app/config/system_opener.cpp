/*
 * Keeps the opener program in a function-local static, falls back to xdg-open when it is empty,
 * and runs it with the path as its only argument.
 */
#include "config/system_opener.h"

#include <QDebug>

#include "config/process_runner.h"

namespace {
QString& programSlot() {
  static QString program;
  return program;
}
}  // namespace

namespace SystemOpener {

QString program() { return programSlot().isEmpty() ? QStringLiteral("xdg-open") : programSlot(); }

void setProgram(const QString& program) { programSlot() = program; }

QFuture<void> open(const QString& path) {
  return ProcessRunner::run(program(), {path}).then([](const ProcessResult& result) {
    if (!result.started) qDebug() << "opener did not start:" << result.error;
  });
}

}  // namespace SystemOpener
