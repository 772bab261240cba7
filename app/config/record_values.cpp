/*
 * Reads values from database rows and from outside input (QVariant) into optional 64-bit whole
 * numbers, texts and reals, and checks ranges before a number becomes a figure. Lenient readers
 * convert whatever kind they get. Strict readers throw DatabaseError naming the column. Readers of
 * outside numbers throw std::invalid_argument naming `what`. An invalid or null QVariant counts as
 * absent in every reader.
 */
#include "config/record_values.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "config/database_helper.h"

namespace RecordValue {

namespace {
bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// Integer kinds only. Bool, Double and QString are not whole here, so strictInt refuses them.
bool isWhole(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

// Never returns, so a caller can throw from a bare if with no else.
[[noreturn]] void wrongKind(const char* column, const QVariant& value, const char* expected) {
  throw DatabaseError(QStringLiteral("Column %1 holds %2 where %3 is expected")
                          .arg(QLatin1String(column), QLatin1String(value.typeName()), QLatin1String(expected)));
}
[[noreturn]] void doesNotFit(const char* what, const QString& value) {
  throw std::invalid_argument(
      QStringLiteral("%1: %2 does not fit a whole number").arg(QLatin1String(what), value).toStdString());
}

// A text of digits with an optional sign: a whole number, however long.
bool looksWhole(const QString& text) {
  // Built once. Input has already been trimmed, so "-007" matches and " 7" cannot reach it.
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
  return whole.match(text).hasMatch();
}
}  // namespace

OptInt wholeNumber(const QVariant& value, const char* what) {
  if (isNull(value)) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
      const qulonglong u = value.toULongLong();
      // 2^63 and above would wrap to a negative qint64, so they are refused.
      if (u > qulonglong(std::numeric_limits<qint64>::max())) doesNotFit(what, QString::number(u));
      return qint64(u);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      // The range check comes before the fraction check: 1e30 throws, 2.5 gives nullopt, 3.0 gives
      // 3.
      if (!fitsInt64(d)) doesNotFit(what, QString::number(d));
      if (std::floor(d) != d) return std::nullopt;
      return qint64(d);
    }
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      bool ok = false;
      // toLongLong fails both on overflow and on a non-number. The pattern tells the two apart:
      // "99999999999999999999" throws, "12a" gives nullopt.
      const qint64 n = text.toLongLong(&ok);
      if (ok) return n;
      if (looksWhole(text)) doesNotFit(what, text);
      return std::nullopt;
    }
    default:
      if (isWhole(value)) return value.toLongLong();
      return std::nullopt;
  }
}

bool fitsInt(qint64 value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

bool fitsInt64(double value) {
  // 2^63 is the first double past the range; -2^63 itself is inside it.
  return std::isfinite(value) && value < 9223372036854775808.0 && value >= -9223372036854775808.0;
}

// 3000000000 throws; 2147483647 returns as it is.
int intFigure(qint64 value, const char* what) {
  if (!fitsInt(value))
    throw std::invalid_argument(QStringLiteral("%1: %2 nằm ngoài khoảng %3 đến %4")
                                    .arg(QLatin1String(what))
                                    .arg(value)
                                    .arg(std::numeric_limits<int>::min())
                                    .arg(std::numeric_limits<int>::max())
                                    .toStdString());
  return int(value);
}

int storedInt(qint64 value, const char* column) {
  if (!fitsInt(value))
    throw DatabaseError(QStringLiteral("Column %1 holds %2, outside the range of its figure").arg(QLatin1String(column)).arg(value));
  return int(value);
}

qint64 storedWhole(double value, const char* column) {
  // Checked before the cast, because casting an out-of-range double to qint64 is undefined.
  if (!fitsInt64(value))
    throw DatabaseError(QStringLiteral("Column %1 holds %2, past 64 bits").arg(QLatin1String(column)).arg(value));
  // Cuts toward zero: 2.9 gives 2, -2.9 gives -2.
  return qint64(std::trunc(value));
}

double finiteReal(double value, const char* what) {
  if (!std::isfinite(value))
    throw std::invalid_argument(QStringLiteral("%1 is not a finite number").arg(QLatin1String(what)).toStdString());
  return value;
}

OptInt optInt(const QVariant& value) {
  if (isNull(value)) return std::nullopt;
  return value.toLongLong();
}

qint64 intOr(const QVariant& value, qint64 fallback) { return isNull(value) ? fallback : value.toLongLong(); }

OptText optText(const QVariant& value) {
  if (isNull(value)) return std::nullopt;
  return value.toString();
}

QString textOr(const QVariant& value, const QString& fallback) { return isNull(value) ? fallback : value.toString(); }

double realOr(const QVariant& value, double fallback) { return isNull(value) ? fallback : value.toDouble(); }

OptInt strictInt(const QVariant& value, const char* column) {
  if (isNull(value)) return std::nullopt;
  // A Double, even one with no fraction, is refused in an integer column.
  if (!isWhole(value)) wrongKind(column, value, "a whole number");
  return value.toLongLong();
}

OptText strictText(const QVariant& value, const char* column) {
  if (isNull(value)) return std::nullopt;
  // Only a QString passes. A number stored in a text column throws.
  if (value.typeId() != QMetaType::QString) wrongKind(column, value, "a text");
  return value.toString();
}

}  // namespace RecordValue
