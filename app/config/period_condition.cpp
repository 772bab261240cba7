/*
 * Turns a reporting period into SQL text and display texts. addPeriodCondition appends conditions
 * with "?" placeholders to one list and their values, in the same order, to a parallel list that
 * the caller binds. shownPeriodOf and monthRangeOf turn a day or a month into display texts or
 * into the first and last dates.
 */
#include "config/period_condition.h"

#include <QDateTime>

#include "config/format_helpers.h"

void addPeriodCondition(const PeriodFilter& period, QStringList& conditions, QVariantList& args,
                        const QString& column) {
  if (!period.fromDate.isEmpty() && !period.toDate.isEmpty()) {
    conditions << QStringLiteral("date(%1) BETWEEN date(?) AND date(?)").arg(column);
    args << period.fromDate << period.toDate;
    return;
  }
  if (!period.date.isEmpty()) {
    conditions << QStringLiteral("date(%1) = date(?)").arg(column);
    args << period.date;
    return;
  }
  // Month and year are not exclusive: with both given, two conditions are appended, so month 3 and
  // year 2025 bind "03" and then "2025".
  if (period.month) {
    conditions << QStringLiteral("strftime('%m', %1) = ?").arg(column);
    args << QStringLiteral("%1").arg(*period.month, 2, 10, QLatin1Char('0'));
  }
  if (period.year) {
    conditions << QStringLiteral("strftime('%Y', %1) = ?").arg(column);
    args << QString::number(*period.year);
  }
}

ShownPeriod shownPeriodOf(const QString& date, std::optional<int> month, std::optional<int> year) {
  if (!date.isEmpty()) {
    QDate day = QDate::fromString(date.trimmed(), Qt::ISODate);
    // A text that is not a plain date is tried through parseDateTime, so an ISO date-time such as
    // "2025-03-01T10:00:00" still shows its day.
    if (!day.isValid()) day = parseDateTime(date.trimmed()).date();
    const QString shown = day.isValid() ? formatDate(day) : date;
    return {shown, shown};
  }
  // The check turns a month such as 0 or 13 into no period instead of building an invalid QDate.
  if (month && year && QDate(*year, *month, 1).isValid()) {
    const QDate first(*year, *month, 1);
    return shownPeriodOf(first, first.addDays(first.daysInMonth() - 1));
  }
  return {};
}

ShownPeriod shownPeriodOf(const QDate& from, const QDate& to) { return {formatDate(from), formatDate(to)}; }

QString periodBoundText(const QDate& day) { return QDateTime(day, QTime(0, 0)).toString(Qt::ISODateWithMs); }

std::pair<QDate, QDate> monthRangeOf(int fromMonth, int toMonth, int year) {
  // For example, monthRangeOf(5, 2, 2025) gives 1 Feb to 31 May 2025, and months 0 and 14 are
  // clamped to 1 and 12.
  const int low = qBound(1, qMin(fromMonth, toMonth), 12);
  const int high = qBound(1, qMax(fromMonth, toMonth), 12);
  const QDate lastMonth(year, high, 1);
  return {QDate(year, low, 1), lastMonth.addDays(lastMonth.daysInMonth() - 1)};
}
