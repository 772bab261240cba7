/*
 * Runs the QtTest classes that test files register through POS_TEST: registration fills one map
 * keyed by file base name, and main runs the class named by the first non-option argument, or
 * every class in name order, adding up their failures.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <cstdio>

#include "support/test_registry.h"

namespace TestRegistry {
std::map<QString, Factory>& all() {
  // A function-local map exists before any other file's static registration calls add().
  static std::map<QString, Factory> tests;
  return tests;
}
bool add(const QString& file, Factory factory) {
  // A second file with the same base name replaces the earlier factory.
  all()[QFileInfo(file).completeBaseName()] = std::move(factory);
  return true;
}
}  // namespace TestRegistry

#ifdef POS_TESTS_WITH_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

// Usage: <exe> [test-file-name] [QtTest options...]
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  TestApplication app(argc, argv);
  QStringList args = app.arguments();
  QString only;
  if (args.size() > 1 && !args[1].startsWith(QLatin1Char('-'))) only = args.takeAt(1);

  int failures = 0;
  bool ran = false;
  for (auto& [name, factory] : TestRegistry::all()) {
    if (!only.isEmpty() && name != only) continue;
    ran = true;
    auto test = factory();
    failures += QTest::qExec(test.get(), args);
  }
  if (!ran) {
    std::fprintf(stderr, "no test named %s\n", qPrintable(only));
    return 2;
  }
  return failures == 0 ? 0 : 1;
}
