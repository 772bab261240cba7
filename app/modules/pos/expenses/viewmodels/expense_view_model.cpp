/*
 * Drives the expense list. Its filters (status plus either a date, month and year, or a from–to
 * range) are kept as fields and merged into one ExpenseFilter. Each filter setter reloads page 1
 * together with the total. loadMore appends later pages while hasMore holds. The form's save and
 * the list's delete answer with NotifyBack results.
 */
#include "modules/pos/expenses/viewmodels/expense_view_model.h"

#include <QDebug>
#include <exception>

ExpenseFilter ExpenseViewModel::currentFilter() const {
  ExpenseFilter filter;
  filter.status = status;
  filter.period.date = date;
  filter.period.month = month;
  filter.period.year = year;
  // Range bounds are added only when set, converted to text by periodBoundText.
  if (fromDate) filter.period.fromDate = periodBoundText(*fromDate);
  if (toDate) filter.period.toDate = periodBoundText(*toDate);
  return filter;
}

void ExpenseViewModel::loadDatas() {
  hasMore = true;
  page = 1;
  BusyGuard busy(this);
  const ExpenseFilter filter = currentFilter();
  try {
    // The total is read before the page. Since getPage never throws, only getStats can reach the
    // catch, and then the previous rows and total stay.
    const double sum = ExpenseModel::getStats(filter).value(QStringLiteral("total"), 0);
    const QList<ExpenseModel> rows = ExpenseModel::getPage(filter, 1);
    expenses = rows;
    total = sum;
    // A full page (as many rows as pageSize) keeps hasMore true; a shorter page clears it.
    hasMore = rows.size() == pageSize;
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ loadDatas error: " + QString::fromUtf8(e.what());
    hasMore = false;
  }
}

void ExpenseViewModel::loadMore() {
  // Does nothing during a load or after the last page.
  if (isLoading() || !hasMore) return;
  BusyGuard busy(this);
  try {
    const QList<ExpenseModel> next = ExpenseModel::getPage(currentFilter(), page + 1);
    // An empty page clears hasMore without advancing page.
    if (next.isEmpty()) {
      hasMore = false;
      return;
    }
    expenses += next;
    // page advances only after the rows are appended, so a failed fetch retries the same page on
    // the next call.
    ++page;
    hasMore = next.size() == pageSize;
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ loadMore error: " + QString::fromUtf8(e.what());
  }
}

void ExpenseViewModel::setFilterStatus(const QString& label, const QString& newStatus) {
  statusLabel = label;
  status = newStatus;
  loadDatas();
}

void ExpenseViewModel::setTimeFilter(const QString& newDate, std::optional<int> newMonth, std::optional<int> newYear) {
  date = newDate;
  month = newMonth;
  year = newYear;
  // Choosing a date, month or year clears any range, and setting a range clears those, so the
  // filter holds only one kind of period.
  fromDate.reset();
  toDate.reset();
  const ShownPeriod shown = shownPeriodOf(date, month, year);
  displayFrom = shown.from;
  displayTo = shown.to;
  loadDatas();
}

void ExpenseViewModel::setTimeFilter(const QString& newDate, std::optional<int> newMonth, std::optional<int> newYear,
                                     const QString&) {
  setTimeFilter(newDate, newMonth, newYear);
}

void ExpenseViewModel::setTimeFilterRange(int fromMonth, int toMonth, int newYear) {
  const auto [first, last] = monthRangeOf(fromMonth, toMonth, newYear);
  setTimeFilterDates(first, last);
}

void ExpenseViewModel::setTimeFilterDates(const QDate& from, const QDate& to) {
  date.clear();
  month.reset();
  year.reset();
  // The bounds are ordered, so picking the 10th and then the 2nd gives a range from the 2nd to the
  // 10th.
  fromDate = qMin(from, to);
  toDate = qMax(from, to);
  const ShownPeriod shown = shownPeriodOf(*fromDate, *toDate);
  displayFrom = shown.from;
  displayTo = shown.to;
  loadDatas();
}

NotifyBack ExpenseViewModel::deleteMultiple(const QList<qint64>& ids) {
  if (ids.isEmpty()) return NotifyBack::fail(QStringLiteral("select_items_to_delete"));
  try {
    ExpenseModel::deleteMultipleByIds(ids);
    return NotifyBack::ok(QStringLiteral("success"));
  } catch (const std::exception& e) {
    return NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what()));
  }
}

NotifyBack AddExpenseViewModel::saveData(ExpenseModel expense) {
  safeNotify();
  NotifyBack result;
  try {
    ExpenseModel::save(expense);
    // An insert that yields no id counts as a failure even though nothing threw.
    result = RecordValue::hasId(expense.id) ? NotifyBack::ok(QStringLiteral("save_success"), QVariant::fromValue(expense))
                                            : NotifyBack::fail(QStringLiteral("save_error"));
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    qDebug().noquote() << "❌ SAVE EXPENSE ERROR: " + error;
    // Unlike the carrier form, the exception text goes into the message shown to the user.
    result = NotifyBack::fail(QStringLiteral("error : ") + error);
  }
  safeNotify();
  return result;
}
