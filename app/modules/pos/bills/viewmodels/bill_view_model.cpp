/*
 * Backs the bill register list. It builds the query filter from either a month and year or a date
 * range plus a type, then loads the first page and the sums together, or appends later pages.
 * BusyGuard marks each load busy, and page and hasMore carry the paging state between loadDatas
 * and loadMore. The filter setters change their fields and reload at once, and deleteMultiple
 * removes rows locally and then optionally on the server.
 */
#include "modules/pos/bills/viewmodels/bill_view_model.h"

#include <QDateTime>
#include <QDebug>
#include <exception>

#include "config/format_helpers.h"
#include "modules/pos/bills/viewmodels/api_go_bill_view_model.h"

namespace {
QString midnightOf(const QDate& day) {
  // Gives local midnight of the day, for example "…T00:00:00.000" after the date part.
  return QDateTime(day, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}
QDate lastDayOf(int year, int month) {
  const QDate first(year, month, 1);
  // In a 29-day month, first.addDays(28) lands on the 29th.
  return first.addDays(first.daysInMonth() - 1);
}
}  // namespace

BillFilter BillViewModel::currentFilter() const {
  BillFilter filter;
  if (fromDate) filter.fromDate = midnightOf(*fromDate);
  if (toDate) filter.toDate = midnightOf(*toDate);
  filter.month = month;
  filter.year = year;
  filter.type = type;
  return filter;
}

void BillViewModel::updateShownPeriod() {
  // Without a month and year, or when they form no valid date, the shown period is left as it was.
  if (!month || !year || !QDate(*year, *month, 1).isValid()) return;
  displayFrom = formatDate(QDate(*year, *month, 1));
  displayTo = formatDate(lastDayOf(*year, *month));
}

void BillViewModel::loadDatas() {
  page = 1;
  bills.clear();
  BusyGuard busy(this);
  updateShownPeriod();
  try {
    const BillFilter filter = currentFilter();
    QList<BillModel> loaded = BillModel::getPage(filter, 1);
    const BillStats stats = BillModel::getStats(filter);
    bills = std::move(loaded);
    // A full page of kPageSize rows means more may follow.
    hasMore = bills.size() == BillModel::kPageSize;
    total = stats.total;
    totalVatAmount = stats.totalVatAmount;
    finalTotal = stats.finalTotal;
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ Lỗi load datas: " + QString::fromUtf8(e.what());
    bills.clear();
    hasMore = false;
  }
}

void BillViewModel::loadMore() {
  if (isLoading() || !hasMore) return;
  BusyGuard busy(this);
  try {
    QList<BillModel> next = BillModel::getPage(currentFilter(), page + 1);
    // An empty page ends paging and leaves page where it was.
    if (next.isEmpty()) {
      hasMore = false;
      return;
    }
    bills += next;
    ++page;
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ Lỗi loadMoreProducts: " + QString::fromUtf8(e.what());
  }
}

void BillViewModel::setTimeFilter(std::optional<int> newMonth, std::optional<int> newYear, const QString& newType) {
  month = newMonth;
  year = newYear;
  type = newType;
  updateShownPeriod();
  loadDatas();
}

void BillViewModel::setTimeFilterRange(int fromMonth, int toMonth, int newYear) {
  // Both ends are clamped to 1..12 and ordered: (11, 3) gives months 3 to 11, and 15 becomes 12.
  const int low = qBound(1, qMin(fromMonth, toMonth), 12);
  const int high = qBound(1, qMax(fromMonth, toMonth), 12);
  month.reset();
  year.reset();
  fromDate = QDate(newYear, low, 1);
  toDate = lastDayOf(newYear, high);
  displayFrom = formatDate(*fromDate);
  displayTo = formatDate(*toDate);
  loadDatas();
}

void BillViewModel::setFilterStatus(const QString& newLabel, const QString& newType) {
  statusLabel = newLabel;
  type = newType;
  loadDatas();
}

NotifyFuture BillViewModel::deleteMultiple(bool online, const QList<qint64>& ids, const QList<qint64>& serverIds) {
  if (ids.isEmpty()) return readyNotify(NotifyBack::fail(QStringLiteral("select_items_to_delete")));
  try {
    // The local rows are deleted first; a later server failure is reported as sys_error even
    // though they are already gone.
    BillModel::deleteMultipleByIds(ids);
  } catch (const std::exception& e) {
    return readyNotify(NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what())));
  }
  if (!online) return readyNotify(NotifyBack::ok(QStringLiteral("success")));
  // Owned by this view model until its answer is in.
  auto* api = new bills::ApiGoBillViewModel(this);
  return api->deleteMultipleByIds(serverIds).then(this, [api](const NotifyBack& result) {
    api->deleteLater();
    if (!result.status) return NotifyBack::fail(QStringLiteral("sys_error"));
    return NotifyBack::ok(QStringLiteral("success"));
  });
}
