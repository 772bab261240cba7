#include "config/period_condition.h"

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
  if (period.month) {
    conditions << QStringLiteral("strftime('%m', %1) = ?").arg(column);
    args << QStringLiteral("%1").arg(*period.month, 2, 10, QLatin1Char('0'));
  }
  if (period.year) {
    conditions << QStringLiteral("strftime('%Y', %1) = ?").arg(column);
    args << QString::number(*period.year);
  }
}
