#pragma once

// Conversions between the optional fields of records and the values of database rows
// and server JSON. A field that is absent is std::nullopt in a record, a null QVariant
// in a row map (bound as NULL) and null in JSON.

#include <QString>
#include <QVariant>
#include <optional>

#include "config/json.h"

namespace RecordValue {

using OptInt = std::optional<qint64>;
using OptText = std::optional<QString>;

// Lenient readers: NULL (or a missing column) gives the fallback / nullopt; a value of
// another kind is converted as SQLite would hand it over.
OptInt optInt(const QVariant& value);
qint64 intOr(const QVariant& value, qint64 fallback);
OptText optText(const QVariant& value);
QString textOr(const QVariant& value, const QString& fallback = QString());
// A real number; a whole number is converted. NULL gives the fallback.
double realOr(const QVariant& value, double fallback);

// Strict readers for records whose rows must hold values of the right kind: NULL gives
// nullopt, a value of another kind throws DatabaseError naming the column.
OptInt strictInt(const QVariant& value, const char* column);
OptText strictText(const QVariant& value, const char* column);

// Strict readers of numbers from outside (server answers, imported files). A whole
// number that does not fit 64 bits, or a real that is not finite, throws
// std::invalid_argument naming `what`, so the record is refused instead of being stored
// wrapped or infinite.
// A whole number: an integer kind, a real without fraction or a text holding a whole
// number; null and anything else give nullopt.
OptInt wholeNumber(const QVariant& value, const char* what);
// `value` itself when finite.
double finiteReal(double value, const char* what);

// The ranges whole numbers are checked against before they become figures. Quantities and
// stock levels are `int` in the records; every other whole number is 64 bits. A value
// outside the range of the figure it becomes is refused, never wrapped or clamped.
bool fitsInt(qint64 value);
// Finite, with a whole part inside the signed 64-bit range: cutting it to a whole number
// is exact (every double below 2^63 converts without loss).
bool fitsInt64(double value);
// A quantity from outside (a file, a server answer, a typed field) as the `int` figure it
// becomes; outside int's range throws std::invalid_argument naming `what`.
int intFigure(qint64 value, const char* what);
// Readers of stored counts. A whole number kept as an `int` figure, and a REAL column's
// number cut toward zero to a whole number: a value past the figure's range is bad data
// and throws DatabaseError naming the column.
int storedInt(qint64 value, const char* column);
qint64 storedWhole(double value, const char* column);

// Field -> row value (nullopt -> NULL).
inline QVariant var(const OptInt& value) { return value ? QVariant::fromValue<qlonglong>(*value) : QVariant(); }
inline QVariant var(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }
inline QVariant var(const OptText& value) { return value ? QVariant(*value) : QVariant(); }
inline QVariant var(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }

// Field -> JSON value (nullopt -> null).
inline Json json(const OptInt& value) { return value ? Json(static_cast<long long>(*value)) : Json(nullptr); }
inline Json json(const OptText& value) { return value ? Json(value->toStdString()) : Json(nullptr); }
inline Json json(const QString& value) { return Json(value.toStdString()); }

// True when the id is present and not 0 (the "has a server id" test of the upserts).
inline bool hasId(const OptInt& value) { return value.has_value() && *value != 0; }

}  // namespace RecordValue
