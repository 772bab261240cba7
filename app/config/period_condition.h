#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>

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

// The period a list shows above its total: the start and the end as formatDate texts
// ("01/03/2025"), both empty for no period. A day shows the same date twice (the text
// itself when it does not read as a date); a month counts only with its year.
struct ShownPeriod {
  QString from{};
  QString to{};
};
ShownPeriod shownPeriodOf(const QString& date, std::optional<int> month, std::optional<int> year);
ShownPeriod shownPeriodOf(const QDate& from, const QDate& to);

// A range end as the queries take it: the start of that day as a local ISO date-time
// ("2025-03-01T00:00:00.000"); the day conditions compare it by its calendar day.
QString periodBoundText(const QDate& day);

// The first and the last day of the months `fromMonth` to `toMonth` (put in order and
// kept within 1..12) of `year`.
std::pair<QDate, QDate> monthRangeOf(int fromMonth, int toMonth, int year);
