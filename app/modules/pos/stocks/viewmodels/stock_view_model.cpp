/*
 * Feeds the stock list with pages of stock rows by keyword and quantity sort, or with pages of
 * alert rows, both through PagedViewModel; it also loads totals and deletes rows. showingAlerts
 * decides which reader readPage builds, so loadMore continues whichever list was loaded last.
 * Deletion removes the local rows first and, when online, then the server rows through a child
 * ApiGoStockViewModel.
 */
#include "modules/pos/stocks/viewmodels/stock_view_model.h"

#include <QDebug>
#include <QHash>
#include <exception>

#include "modules/pos/products/models/product_names.h"
#include "modules/pos/stocks/viewmodels/api_go_stock_view_model.h"

void StockViewModel::loadItemNames(QList<InventoryMovementModel>& rows) {
  QList<qint64> productIds;
  QList<qint64> variantIds;
  for (const InventoryMovementModel& row : rows) {
    productIds << row.productId;
    // Rows without a variant add no id to the variant lookup.
    if (row.variantId) variantIds << *row.variantId;
  }
  const QHash<qint64, QString> products = ProductNames::ofProducts(productIds);
  const QHash<qint64, QString> variants = ProductNames::ofVariants(variantIds);
  const QString none = QStringLiteral("N/A");
  for (InventoryMovementModel& row : rows) {
    row.productName = ProductNames::nameOr(products, row.productId, none);
    row.variantName = row.variantId ? ProductNames::nameOr(variants, *row.variantId, none) : none;
    // For example, a product "Tea" without a variant gets the name "Tea N/A".
    row.name = row.productName + QLatin1Char(' ') + row.variantName;
  }
}

NotifyBack StockViewModel::loadDatas(const std::optional<QString>& newKeyword,
                                     const std::optional<QString>& newSortQuantity) {
  BusyGuard busy(this);
  // An absent keyword or sort becomes empty text. It is kept so loadMore reads the next pages the
  // same way.
  keyword = newKeyword.value_or(QString());
  sortQuantity = newSortQuantity.value_or(QString());
  // A normal load leaves alert mode, so later pages come from the keyword list.
  showingAlerts = false;
  return takeFirstPage(readPage());
}

NotifyBack StockViewModel::loadMore() { return appendNextPage(readPage()); }

StockViewModel::PageReader StockViewModel::readPage() const {
  // Alert pages are returned as read, without loadItemNames filling their names.
  if (showingAlerts) return [](int number) { return InventoryMovementModel::getAlertStocksPage(number); };
  return [keyword = keyword, sortQuantity = sortQuantity](int number) {
    QList<InventoryMovementModel> rows = InventoryMovementModel::getPage(number, keyword, sortQuantity);
    loadItemNames(rows);
    return rows;
  };
}

NotifyBack StockViewModel::getAlertStocks() {
  BusyGuard busy(this);
  showingAlerts = true;
  const NotifyBack result = takeFirstPage(readPage());
  if (!result.status) qDebug().noquote() << "❌ Lỗi load alert stock: " + result.message;
  return result;
}

NotifyFuture StockViewModel::loadSummary() {
  return InventoryMovementModel::loadTotalStats().then(this, [this](const NotifyBack& result) {
    if (result.status) {
      // A null (or missing) value reads as 0.
      const QVariantMap stats = result.data.toMap();
      totalValue = stats.value(QStringLiteral("total_value")).toDouble();
      totalQuantity = stats.value(QStringLiteral("total_quantity")).toLongLong();
      lowStockCount = stats.value(QStringLiteral("low_stock_count")).toInt();
    } else {
      qDebug().noquote() << "❌ Lỗi tính tổng kho: " + result.message;
    }
    safeNotify();
    // On success the stats are kept in the fields and the answer carries no data; a failure is
    // passed through as it came.
    return result.status ? NotifyBack::ok(QStringLiteral("success")) : result;
  });
}

NotifyFuture StockViewModel::deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends) {
  // An empty selection is refused before anything is deleted.
  if (ids.isEmpty()) return readyNotify(NotifyBack::fail(QStringLiteral("select_items_to_delete")));
  try {
    // The local delete runs first. If it throws, nothing is sent to the server.
    InventoryMovementModel::deleteMultipleByIds(ids);
  } catch (const std::exception& e) {
    return readyNotify(NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what())));
  }
  if (!isOnline) return readyNotify(NotifyBack::ok(QStringLiteral("delete_success")));
  // Owned by this view model until its answer is in.
  auto* api = new ApiGoStockViewModel(this);
  return api->deleteIds(idBackends).then(this, [api](const NotifyBack& result) {
    api->deleteLater();
    // A failed server delete answers "sys_error" without the server's message, while the local
    // rows stay deleted.
    if (!result.status) return NotifyBack::fail(QStringLiteral("sys_error"));
    return NotifyBack::ok(QStringLiteral("delete_success"));
  });
}
