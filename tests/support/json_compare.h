#pragma once

// Json (nlohmann) has no QTest printer: JSON_COMPARE compares two documents and shows
// both texts on a mismatch.

#include <QString>
#include <QTest>

#include "config/json.h"

#define JSON_COMPARE(actual, expected)                                                                     \
  do {                                                                                                     \
    const Json a_ = (actual);                                                                              \
    const Json e_ = (expected);                                                                            \
    QVERIFY2(a_ == e_, qPrintable(QString::fromStdString(a_.dump() + "\n  expected: " + e_.dump())));      \
  } while (false)
