#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "config/time_filter_target.h"
#include "config/view_model.h"

// The sales ledger of a period, chosen on the period sheet. The ledger document is not
// built yet: a chosen period is kept and nothing is printed.
class PrintAllViewmodel : public ViewModel, public TimeFilterTarget {
  Q_OBJECT

 public:
  explicit PrintAllViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}

  QString date;
  std::optional<int> month;
  std::optional<int> year;
  std::optional<QDate> fromDate;
  std::optional<QDate> toDate;

  void setTimeFilter(const QString& newDate, std::optional<int> newMonth, std::optional<int> newYear) override {
    date = newDate;
    month = newMonth;
    year = newYear;
    fromDate.reset();
    toDate.reset();
    loadDatas();
  }
  void setTimeFilterRange(int fromMonth, int toMonth, int newYear) override {
    const QDate last(newYear, qMax(fromMonth, toMonth), 1);
    setTimeFilterDates(QDate(newYear, qMin(fromMonth, toMonth), 1), last.addDays(last.daysInMonth() - 1));
  }
  void setTimeFilterDates(const QDate& from, const QDate& to) override {
    date.clear();
    month.reset();
    year.reset();
    fromDate = from;
    toDate = to;
    loadDatas();
  }
  // Loads the period's sales and prints them (not built yet).
  void loadDatas() {}
};
