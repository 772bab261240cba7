#pragma once

#include <QDate>
#include <QString>
#include <optional>

// What a list's view model offers to the period filter sheet (TimeFilterPicker). The
// sheet calls exactly one of these once, after it has closed; the target reloads its
// list (or prints) for that period.
class TimeFilterTarget {
 public:
  virtual ~TimeFilterTarget() = default;

  // One day (`date` as "yyyy-MM-dd"), a month of a year, a whole year (`month` empty),
  // or no filter at all when all three are empty. A null `date` means no day.
  virtual void setTimeFilter(const QString& date, std::optional<int> month, std::optional<int> year) = 0;
  // The months `fromMonth` to `toMonth` (1 to 12) of `year`; the target puts the two
  // months in order when they come reversed.
  virtual void setTimeFilterRange(int fromMonth, int toMonth, int year) = 0;
  // The days `from` to `to`, both included (the sheet's "this week": Monday to today).
  virtual void setTimeFilterDates(const QDate& from, const QDate& to) = 0;
};
