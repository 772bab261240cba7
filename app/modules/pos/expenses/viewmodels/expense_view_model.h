#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "config/notify_back.h"
#include "config/time_filter_target.h"
#include "config/view_model.h"
#include "modules/pos/expenses/models/expense_model.h"

// The expense list: pages of 20 expenses newest first, the status and period filters and
// the total of the filter over every row (not only the loaded pages). Either the range
// (fromDate, toDate) or the day/month/year fields are set, never both.
class ExpenseViewModel : public ViewModel, public TimeFilterTarget {
  Q_OBJECT

 public:
  explicit ExpenseViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool hasMore = true;
  int page = 1;  // the last page loaded
  int pageSize = ExpenseModel::kPageSize;
  QList<ExpenseModel> expenses;
  QString statusLabel;  // the status chip is active when it is "paid"
  QString status;
  QString date;  // one day, as handed in
  std::optional<int> month;
  std::optional<int> year;
  std::optional<QDate> fromDate;
  std::optional<QDate> toDate;
  QString displayFrom;
  QString displayTo;
  double total = 0;

  // Page 1 and the total. A failure ends paging and keeps the rows and total shown.
  void loadDatas();
  // Appends the next page; nothing while loading or after the last page.
  void loadMore();
  void setFilterStatus(const QString& label, const QString& newStatus);

  void setTimeFilter(const QString& date, std::optional<int> month, std::optional<int> year) override;
  // The sheet's callers may hand a type; expenses have none, so it is ignored.
  void setTimeFilter(const QString& date, std::optional<int> month, std::optional<int> year, const QString& type);
  void setTimeFilterRange(int fromMonth, int toMonth, int year) override;
  void setTimeFilterDates(const QDate& from, const QDate& to) override;

  // Neither notifies nor reloads: the screen reloads on success.
  NotifyBack deleteMultiple(const QList<qint64>& ids);

  ExpenseFilter currentFilter() const;
};

// The quick add's save.
class AddExpenseViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddExpenseViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // "save_success" with the saved record as data; "save_error" when it got no id;
  // "error : " and the error when the database refused it.
  NotifyBack saveData(ExpenseModel expense);
};
