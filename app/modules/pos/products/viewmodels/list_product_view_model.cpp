/*
 * Builds the product list page by page and deletes the selected products. loadDatas resets the
 * keyword, page and hasMore and replaces the rows. loadMore appends the next page and advances
 * `page` only after that page loaded, so a failed page is tried again on the next call. Every page
 * goes through fillPage, which reads variants, stock rows and unit names with one query per table
 * for the whole page and then attaches them to the products. deleteMultiple removes the products
 * and their stock rows in one transaction, then, when online, asks the server to delete them by
 * their server ids.
 */
#include "modules/pos/products/viewmodels/list_product_view_model.h"

#include <QDebug>
#include <QHash>
#include <QPair>
#include <exception>

#include "config/sql.h"
#include "config/sql_in_list.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/viewmodels/api_go_product_view_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

QList<ProductModel> ListProductViewModel::fillPage(QList<ProductModel> page) {
  // One statement per table for the whole page, not three per product.
  QList<qint64> productIds;
  QList<qint64> unitIds;
  for (const ProductModel& product : page) {
    // A product without a local id is looked up as 0.
    productIds << product.id.value_or(0);
    if (product.unitId) unitIds << *product.unitId;
  }
  QHash<qint64, QList<ProductVariantModel>> variantsOf;
  for (ProductVariantModel& variant : Sql::selectRecordsIn<ProductVariantModel>(
           QStringLiteral("SELECT * FROM pos_product_variants WHERE product_id IN (%1) ORDER BY product_id, id"), productIds))
    variantsOf[variant.productId].append(std::move(variant));
  // The first stock row of a variant counts (lowest id); several rows of one variant are
  // not added up.
  QHash<QPair<qint64, qint64>, int> stockOf;
  for (const InventoryMovementModel& row : Sql::selectRecordsIn<InventoryMovementModel>(
           QStringLiteral("SELECT * FROM pos_inventory_movements WHERE product_id IN (%1) ORDER BY id"), productIds)) {
    // A stock row without a variant matches no variant of the list and is skipped.
    if (!row.variantId) continue;
    const QPair<qint64, qint64> key(row.productId, *row.variantId);
    // The rows come in ascending id, so the first insert for a pair wins: rows id 4 (quantity 10)
    // and id 9 (quantity 3) of one variant show 10.
    if (!stockOf.contains(key)) stockOf.insert(key, row.quantity);
  }
  // A unit row that cannot be read marks only its own products.
  QHash<qint64, QString> unitNames;
  Sql::forEachIdSlice(QStringLiteral("SELECT * FROM pos_units WHERE id IN (%1)"), unitIds, [&unitNames](SqlQuery& query) {
    Sql::RowReader rows(query);
    while (rows.next()) {
      const qint64 id = rows.row().value(QStringLiteral("id")).toLongLong();
      try {
        unitNames.insert(id, UnitModel::fromMap(rows.row()).name);
      } catch (const std::exception& e) {
        qWarning().noquote() << "❌ unit lookup error:" << QString::fromUtf8(e.what());
        unitNames.insert(id, QStringLiteral("Error"));
      }
    }
  });

  for (ProductModel& product : page) {
    const qint64 productId = product.id.value_or(0);
    QList<ProductVariantModel> variants = variantsOf.value(productId);
    for (ProductVariantModel& variant : variants)
      variant.stockQuantity = variant.id ? stockOf.value({productId, *variant.id}, 0) : 0;
    product.variants = variants;
    // No unit gives an empty name; a unit id that no unit row has gives "N/A".
    if (!product.unitId) product.unitName = QString();
    else product.unitName = unitNames.value(*product.unitId, QStringLiteral("N/A"));
  }
  return page;
}

NotifyBack ListProductViewModel::loadDatas(const std::optional<QString>& newKeyword) {
  keyword = newKeyword.value_or(QString());
  hasMore = true;
  page = 1;
  BusyGuard busy(this);
  try {
    products = fillPage(ProductModel::getPage(keyword, 1));
    // A full page means more may follow: 20 rows keep paging on, 13 end it. When the last page is
    // exactly full, one more loadMore finds nothing and then ends paging.
    hasMore = products.size() == kPageSize;
    return NotifyBack::ok(QStringLiteral("success"));
  } catch (const std::exception& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi load products: ") + QString::fromUtf8(e.what());
    hasMore = false;
    return NotifyBack::fail(QStringLiteral("sys_error"), QString::fromUtf8(e.what()));
  }
}

NotifyBack ListProductViewModel::loadMore() {
  // The busy check keeps two scroll events from loading the same page twice.
  if (isLoading() || !hasMore) return NotifyBack::ok(QStringLiteral("success"));
  BusyGuard busy(this);
  try {
    const QList<ProductModel> next = fillPage(ProductModel::getPage(keyword, page + 1));
    if (next.size() < kPageSize) hasMore = false;
    products += next;
    // The page number rises only after the page was added, so a throw in fillPage leaves it
    // unchanged.
    ++page;
    return NotifyBack::ok(QStringLiteral("success"));
  } catch (const std::exception& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi loadMoreProducts: ") + QString::fromUtf8(e.what());
    return NotifyBack::fail(QStringLiteral("sys_error"), QString::fromUtf8(e.what()));
  }
}

NotifyFuture ListProductViewModel::deleteMultiple(bool isOnline, const QList<qint64>& ids,
                                                  const QList<qint64>& backendIds) {
  if (ids.isEmpty()) {
    safeNotify();
    return readyNotify(NotifyBack::fail(QStringLiteral("select_items_to_delete")));
  }
  try {
    // Products and their stock rows go together or not at all.
    SqlTransaction transaction;
    // Both deletes run inside the transaction; a throw from either leaves the transaction
    // uncommitted.
    ProductModel::deleteMultipleByIds(ids);
    for (qint64 id : ids) InventoryMovementModel::deleteByProductId(id);
    transaction.commit();
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ deleteMultiple products error:" << QString::fromUtf8(e.what());
    safeNotify();
    return readyNotify(NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what())));
  }
  if (!isOnline) {
    safeNotify();
    return readyNotify(NotifyBack::ok(QStringLiteral("success")));
  }

  // Owned by this view model until its answer is in, so nothing leaks when the screen
  // goes away first. The local rows stay deleted whatever the server answers.
  auto* api = new ApiGoProductViewModel(this);
  // Server ids are passed separately from the local ids; the server delete only runs after the
  // local commit succeeded.
  return api->deleteProductListId(backendIds)
      .then(this, [this, api](const NotifyBack& result) {
        api->deleteLater();
        safeNotify();
        // The server's message is dropped here; the screen only gets "sys_error".
        if (!result.status) return NotifyBack::fail(QStringLiteral("sys_error"));
        return NotifyBack::ok(QStringLiteral("success"));
      });
}
