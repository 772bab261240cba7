#pragma once

// Readers of the stock tables' rows, shared by the two stock records. A NULL or missing
// column reads as "absent"; a column that must be present throws DatabaseError, which
// reaches the caller like any other database fault.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "config/database_helper.h"
#include "config/record_values.h"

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

// An `int` figure: a stored value outside int's range is bad data, never a wrapped figure.
inline std::optional<int> optionalInt(const QVariantMap& row, const QString& key) {
  const auto value = optionalId(row, key);
  if (!value) return std::nullopt;
  return RecordValue::storedInt(*value, key.toLatin1().constData());
}

// Any number, truncated towards zero; 0 when absent. The stock level is an `int` figure:
// a stored number outside its range fails the row.
inline int truncatedQuantity(const QVariantMap& row, const QString& key) {
  const QVariant value = row.value(key);
  if (value.isNull()) return 0;
  const QByteArray column = key.toLatin1();
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) throw DatabaseError(QStringLiteral("Column %1 is not a number").arg(key));
  return RecordValue::storedInt(RecordValue::storedWhole(number, column.constData()), column.constData());
}

}  // namespace StockRowReader
