/*
 * Keeps the stock history filters, turns them into an InventoryLogModel::Filter, and reads pages
 * through PagedViewModel with product and variant names filled in. Each setter clears the filters
 * it conflicts with and reloads the first page. loadData replaces the product and variant, so a
 * setter that calls it without arguments drops them.
 */
#include "modules/pos/stocks/viewmodels/log_view_model.h"

#include <QHash>

#include "modules/pos/products/models/product_names.h"

void LogViewModel::loadItemNames(QList<InventoryLogModel>& rows) {
  QList<qint64> productIds;
  QList<qint64> variantIds;
  for (const InventoryLogModel& row : rows) {
    // The ids of the whole page are gathered so the names come from two batch lookups, not one per
    // row.
    productIds << row.productId;
    variantIds << row.variantId;
  }
  const QHash<qint64, QString> products = ProductNames::ofProducts(productIds);
  const QHash<qint64, QString> variants = ProductNames::ofVariants(variantIds);
  for (InventoryLogModel& row : rows) {
    row.productName = ProductNames::nameOr(products, row.productId, QStringLiteral("N/A"));
    // An unknown product shows "N/A"; an unknown variant shows "No1".
    row.variantName = ProductNames::nameOr(variants, row.variantId, QStringLiteral("No1"));
  }
}

InventoryLogModel::Filter LogViewModel::filter() const {
  InventoryLogModel::Filter f;
  f.date = date.value_or(QString());
  f.month = month;
  f.year = year;
  f.type = type.value_or(QString());
  // The range bounds go to the filter as ISO text; the day, month and year pass through unchanged.
  if (fromDate) f.fromDate = fromDate->toString(Qt::ISODate);
  if (toDate) f.toDate = toDate->toString(Qt::ISODate);
  f.productId = productId;
  f.variantId = variantId;
  return f;
}

NotifyBack LogViewModel::loadData(std::optional<qint64> newProductId, std::optional<qint64> newVariantId) {
  BusyGuard busy(this);
  productId = newProductId;
  variantId = newVariantId;
  return takeFirstPage(readPage());
}

NotifyBack LogViewModel::loadMore() { return appendNextPage(readPage()); }

LogViewModel::PageReader LogViewModel::readPage() const {
  // The filter is captured by value when the reader is built, so every page that reader reads uses
  // the filters as they were at that moment.
  return [filter = filter()](int number) {
    QList<InventoryLogModel> rows = InventoryLogModel::getPage(number, filter);
    loadItemNames(rows);
    return rows;
  };
}

NotifyBack LogViewModel::setTimeFilter(const std::optional<QString>& newDate, std::optional<int> newMonth,
                                       std::optional<int> newYear) {
  date = newDate;
  month = newMonth;
  year = newYear;
  fromDate.reset();
  toDate.reset();
  return loadData();
}

NotifyBack LogViewModel::setTimeFilterRange(int fromMonth, int toMonth, const std::optional<QString>& newType,
                                            int newYear) {
  date.reset();
  month.reset();
  year.reset();
  // The months are ordered and clamped. For example, 11 and 3 give 3 to 11, and 0 and 14 give 1 to
  // 12.
  const int first = qBound(1, qMin(fromMonth, toMonth), 12);
  const int last = qBound(1, qMax(fromMonth, toMonth), 12);
  fromDate = QDateTime(QDate(newYear, first, 1), QTime(0, 0));
  const QDate lastMonth(newYear, last, 1);
  // The end is midnight of the month's last day. For a 30-day month, day 1 plus 29 days gives day
  // 30.
  toDate = QDateTime(lastMonth.addDays(lastMonth.daysInMonth() - 1), QTime(0, 0));
  // An absent type keeps the current type filter.
  if (newType) type = newType;
  return loadData();
}

NotifyBack LogViewModel::setTimeFilterDates(const QDate& from, const QDate& to) {
  date.reset();
  month.reset();
  year.reset();
  // The two days are put in order, so passing a later from and an earlier to gives the same range.
  fromDate = QDateTime(qMin(from, to), QTime(0, 0));
  toDate = QDateTime(qMax(from, to), QTime(0, 0));
  return loadData();
}

NotifyBack LogViewModel::setFilterType(const std::optional<QString>& newType) {
  type = newType;
  return loadData();
}
