#include "config/record_values.h"

#include "config/database_helper.h"

namespace RecordValue {

namespace {
bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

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

[[noreturn]] void wrongKind(const char* column, const QVariant& value, const char* expected) {
  throw DatabaseError(QStringLiteral("Column %1 holds %2 where %3 is expected")
                          .arg(QLatin1String(column), QLatin1String(value.typeName()), QLatin1String(expected)));
}
}  // namespace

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
  if (!isWhole(value)) wrongKind(column, value, "a whole number");
  return value.toLongLong();
}

OptText strictText(const QVariant& value, const char* column) {
  if (isNull(value)) return std::nullopt;
  if (value.typeId() != QMetaType::QString) wrongKind(column, value, "a text");
  return value.toString();
}

}  // namespace RecordValue
