#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "config/notify_back.h"
#include "modules/pos/stocks/models/inventory_log_model.h"
#include "modules/pos/stocks/viewmodels/paged_view_model.h"

// The stock history: pages of 20 rows, newest first, filtered by a period (one day, a
// month and/or a year, or a range of months), a type ("in", "out", ...) and, when opened
// from one stock row, its product and variant.
class LogViewModel : public PagedViewModel<InventoryLogModel> {
  Q_OBJECT

 public:
  explicit LogViewModel(QObject* parent = nullptr) : PagedViewModel(parent) {}

  std::optional<QString> date;  // year-month-day
  std::optional<int> month;
  std::optional<int> year;
  std::optional<QString> type;
  std::optional<QDateTime> fromDate;  // first day of a month range, midnight
  std::optional<QDateTime> toDate;    // last day of a month range, midnight
  // The product and variant of the last first-page load, kept for its next pages.
  std::optional<qint64> productId;
  std::optional<qint64> variantId;

  // First page with the kept period and type filters, limited to the product and
  // variant when given. An error ends paging and keeps the rows shown.
  NotifyBack loadData(std::optional<qint64> productId = std::nullopt, std::optional<qint64> variantId = std::nullopt);
  // Next page with the filters of the first; does nothing while loading or after an
  // empty page.
  NotifyBack loadMore();
  // One day, a month and/or a year (each may be absent); clears a month range, keeps the
  // type, and reloads without product filter.
  NotifyBack setTimeFilter(const std::optional<QString>& date, std::optional<int> month, std::optional<int> year);
  // The months between the two (in either order, 1 to 12) of the year, first to last day
  // inclusive; clears the day, month and year filters; a given type replaces the type
  // filter. Reloads without product filter.
  NotifyBack setTimeFilterRange(int fromMonth, int toMonth, const std::optional<QString>& type, int year);
  // The days `from` to `to` (in either order), both included; clears the day, month and
  // year filters, keeps the type, and reloads without product filter.
  NotifyBack setTimeFilterDates(const QDate& from, const QDate& to);
  // Sets (or with none, clears) the type filter and reloads without product filter.
  NotifyBack setFilterType(const std::optional<QString>& type);

 private:
  InventoryLogModel::Filter filter() const;
  // Pages with the filters as they are now.
  PageReader readPage() const;
  static void loadItemNames(QList<InventoryLogModel>& rows);
};
