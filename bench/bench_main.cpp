#include <benchmark/benchmark.h>

#include <QApplication>

// Benchmarks need an application object for Qt's SQL and network classes, and a GUI one
// (offscreen, no display needed) for the fonts of the printed documents and the list
// screens' widgets.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
