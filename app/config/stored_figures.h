#pragma once

// Stored columns whose records keep a narrower figure than the column itself holds. A
// quantity or stock level is an `int` in its record, while SQLite keeps 64 bits; a count
// kept in a REAL column is read as a whole number, so its whole part must fit 64 bits.
// The restore refuses a row whose value does not fit, as the record's reader would (the
// readers throw DatabaseError through RecordValue::storedInt / storedWhole): such a value
// is bad data, never a wrapped figure.

#include <QStringView>
#include <optional>

namespace StoredFigures {

enum class Range {
  Int,      // a whole number within int's range (a real is cut toward zero first)
  Whole64,  // a number whose whole part lies within the signed 64-bit range
};

// The range of (table, column), or nothing when the column's own type is the limit.
std::optional<Range> rangeOf(QStringView table, QStringView column);

}  // namespace StoredFigures
