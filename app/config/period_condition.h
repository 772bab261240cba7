#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The period of the list and sum queries of sales, expenses and invoices. The first rule
// that applies is used: a range given by both ends, else one day, else a month and a year,
// each on its own (a month without a year is that month of every year). Only one end of a
// range counts as no range. Date texts may be "yyyy-MM-dd" or ISO date-times.
struct PeriodFilter {
  QString date{};
  QString fromDate{};
  QString toDate{};
  std::optional<int> month{};
  std::optional<int> year{};
};

// Appends the period's condition on `column` (a stored local time text) and its bound
// values. The month is bound as two-digit text ("03") and the year as text, because
// strftime() answers text and SQLite never finds the integer 3 equal to '03'.
void addPeriodCondition(const PeriodFilter& period, QStringList& conditions, QVariantList& args,
                        const QString& column = QStringLiteral("created_at"));
