#pragma once

// Readers of the stock tables' rows, shared by the two stock records. A NULL or missing
// column reads as "absent"; a column that must be present throws DatabaseError, which
// reaches the caller like any other database fault.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cmath>
#include <optional>

#include "config/database_helper.h"

namespace StockRowReader {

inline std::optional<qint64> optionalId(const QVariantMap& row, const QString& key) {
  const QVariant value = row.value(key);
  if (value.isNull()) return std::nullopt;
  bool ok = false;
  const qint64 number = value.toLongLong(&ok);
  if (!ok) throw DatabaseError(QStringLiteral("Column %1 is not a whole number").arg(key));
  return number;
}

inline qint64 requiredId(const QVariantMap& row, const QString& key) {
  const auto value = optionalId(row, key);
  if (!value) throw DatabaseError(QStringLiteral("Column %1 is missing").arg(key));
  return *value;
}

inline std::optional<int> optionalInt(const QVariantMap& row, const QString& key) {
  const auto value = optionalId(row, key);
  if (!value) return std::nullopt;
  return int(*value);
}

// Any number, truncated towards zero; 0 when absent.
inline int truncatedQuantity(const QVariantMap& row, const QString& key) {
  const QVariant value = row.value(key);
  if (value.isNull()) return 0;
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) throw DatabaseError(QStringLiteral("Column %1 is not a number").arg(key));
  return int(std::trunc(number));
}

}  // namespace StockRowReader
