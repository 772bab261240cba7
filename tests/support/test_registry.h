#pragma once

// Every test file defines one QtTest class and registers it with POS_TEST(Class). The
// executable runs the class named after the file (its ctest entry) or, without an
// argument, every registered class.

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace TestRegistry {
using Factory = std::function<std::unique_ptr<QObject>()>;
std::map<QString, Factory>& all();
bool add(const QString& file, Factory factory);
}  // namespace TestRegistry

#define POS_TEST_CONCAT2(a, b) a##b
#define POS_TEST_CONCAT(a, b) POS_TEST_CONCAT2(a, b)
#define POS_TEST(Class)                                                                                 \
  static const bool POS_TEST_CONCAT(registered_, Class) =                                               \
      TestRegistry::add(QStringLiteral(__FILE__), [] { return std::unique_ptr<QObject>(new Class); });
