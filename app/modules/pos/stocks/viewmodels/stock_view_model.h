#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "config/async.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/viewmodels/paged_view_model.h"

// The stock list: pages of 20 rows with a keyword and a quantity order, the low-stock
// list, the stock summary and the deletion of selected rows.
class StockViewModel : public PagedViewModel<InventoryMovementModel> {
  Q_OBJECT

 public:
  explicit StockViewModel(QObject* parent = nullptr) : PagedViewModel(parent) {}

  double totalValue = 0.0;
  qint64 totalQuantity = 0;  // a sum of many levels: past the range of one
  int lowStockCount = 0;
  QString keyword;       // of the last first-page load
  QString sortQuantity;  // "asc", "desc" or empty (newest first), of the last first-page load
  bool showingAlerts = false;  // the low-stock list is shown instead of the stock rows

  // First page for the keyword (none counts as "") in the given quantity order; both are
  // kept for the following pages. An error ends paging and keeps the rows shown.
  NotifyBack loadDatas(const std::optional<QString>& keyword = std::nullopt,
                       const std::optional<QString>& sortQuantity = std::nullopt);
  // Next page of the list shown (stock rows with the kept keyword and order, or low-stock
  // rows); does nothing while loading or after an empty page.
  NotifyBack loadMore();
  // The first page of the low-stock rows; `loadMore` reads the next ones, until
  // `loadDatas` shows the stock rows again.
  NotifyBack getAlertStocks();
  // Stock value, summed quantity and low-stock count, read on a worker thread.
  NotifyFuture loadSummary();
  // "select_items_to_delete" without ids; "sys_error" when the server refused (the local
  // rows stay deleted); "delete_success"; "Có lỗi xảy ra: " + error.
  NotifyFuture deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends);

 private:
  // Pages of the list shown, with the keyword and order as they are now.
  PageReader readPage() const;
  // Fills productName, variantName and name of a page's rows.
  static void loadItemNames(QList<InventoryMovementModel>& rows);
};
