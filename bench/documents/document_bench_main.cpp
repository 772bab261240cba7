#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "config/app_paths.h"

// Printed documents draw text, which needs a GUI application (offscreen is enough) and
// the application's asset fonts.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  AppPaths::setDataDir(QStringLiteral(POS_DATA_DIR));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
