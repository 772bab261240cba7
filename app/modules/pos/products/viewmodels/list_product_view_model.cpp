#include "modules/pos/products/viewmodels/list_product_view_model.h"

#include <QDebug>
#include <exception>

#include "config/sql.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/viewmodels/api_go_product_view_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

namespace {
QList<ProductModel> fillPage(const QList<ProductModel>& page) {
  QList<ProductModel> filled;
  filled.reserve(page.size());
  for (const ProductModel& product : page) filled.append(ListProductViewModel::fillProduct(product));
  return filled;
}
}  // namespace

ProductModel ListProductViewModel::fillProduct(ProductModel product) {
  const qint64 productId = product.id.value_or(0);
  QList<ProductVariantModel> variants = ProductVariantModel::findByProductId(productId);
  const QList<InventoryMovementModel> stock = InventoryMovementModel::getListByProductId(productId);
  for (ProductVariantModel& variant : variants) {
    // The first stock row of the variant counts; several rows of one variant are not added up.
    variant.stockQuantity = 0;
    for (const InventoryMovementModel& row : stock) {
      if (variant.id && row.variantId == variant.id) {
        variant.stockQuantity = row.quantity;
        break;
      }
    }
  }
  product.variants = variants;

  if (!product.unitId) {
    product.unitName = QString();
  } else {
    try {
      const auto unit = UnitModel::find(*product.unitId);
      product.unitName = unit ? unit->name : QStringLiteral("N/A");
    } catch (const std::exception& e) {
      qWarning().noquote() << "❌ unit lookup error:" << QString::fromUtf8(e.what());
      product.unitName = QStringLiteral("Error");
    }
  }
  return product;
}

NotifyBack ListProductViewModel::loadDatas(const std::optional<QString>& newKeyword) {
  keyword = newKeyword.value_or(QString());
  hasMore = true;
  page = 1;
  BusyGuard busy(this);
  try {
    products = fillPage(ProductModel::getPage(keyword, 1));
    hasMore = products.size() == kPageSize;
    return NotifyBack::ok(QStringLiteral("success"));
  } catch (const std::exception& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi load products: ") + QString::fromUtf8(e.what());
    hasMore = false;
    return NotifyBack::fail(QStringLiteral("sys_error"), QString::fromUtf8(e.what()));
  }
}

NotifyBack ListProductViewModel::loadMore() {
  if (isLoading() || !hasMore) return NotifyBack::ok(QStringLiteral("success"));
  BusyGuard busy(this);
  try {
    const QList<ProductModel> next = fillPage(ProductModel::getPage(keyword, page + 1));
    if (next.size() < kPageSize) hasMore = false;
    products += next;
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
  return api->deleteProductListId(backendIds)
      .then(this, [this, api](const NotifyBack& result) {
        api->deleteLater();
        safeNotify();
        if (!result.status) return NotifyBack::fail(QStringLiteral("sys_error"));
        return NotifyBack::ok(QStringLiteral("success"));
      });
}
