/*
 * Turns products into stock-entry lines, writes an entry's stock levels to the local database, and
 * stores the stock rows downloaded from the back-end. Lookups by product id, SKU or keyword log
 * database errors and answer with empty lists. saveStockItems writes every line in one
 * transaction. When online, it then hands the lines to a fresh ApiGoStockViewModel and keeps this
 * view model busy until that upload answers. saveIntoBackend matches each server row to a local
 * product and variant, wrapping each row in its own savepoint, so a bad row is counted as skipped
 * instead of ending the batch.
 */
#include "modules/pos/stocks/viewmodels/add_view_model.h"

#include <QDebug>
#include <exception>
#include <memory>
#include <stdexcept>

#include "config/record_values.h"
#include "config/sql.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/viewmodels/api_go_stock_view_model.h"

namespace stocks {

namespace {

std::optional<qint64> optId(const Json& row, const char* key) {
  return RecordValue::optInt(JsonUtil::intOrNull(row, key));
}

QString shown(const Json& row, const char* key) {
  if (!row.is_object() || !row.contains(key)) return QStringLiteral("null");
  return JsonUtil::dump(row.at(key));
}

// The downloaded quantity: a JSON whole number (5 or 5.0), nothing else, inside the range
// of the stock figure.
int wholeQuantity(const Json& row) {
  // A missing key or a non-whole value such as 2.5 throws with the value's text. The per-row catch
  // in saveIntoBackend turns that into a skipped row.
  const auto it = row.find("quantity");
  if (it == row.end() || !JsonUtil::isWholeNumber(*it))
    throw std::invalid_argument("quantity is not a whole number: " + (it == row.end() ? std::string("null") : it->dump()));
  return RecordValue::intFigure(JsonUtil::intOrNull(row, "quantity").toLongLong(), "quantity");
}

// The local variant of a downloaded row: the product's variant with that server id, else
// the product's only variant. A stock row without a local variant could never be sold or
// corrected, so the caller skips it.
std::optional<ProductVariantModel> localVariant(qint64 productId, const std::optional<qint64>& variantIdBackend) {
  const QList<ProductVariantModel> variants = ProductVariantModel::findByProductId(productId);
  // The row's variant id counts only when a local variant carries it and also has a local id. For
  // example, a product with variants of server ids 7 and 8 and a row naming 9 finds no match here.
  if (variantIdBackend) {
    for (const ProductVariantModel& variant : variants)
      if (variant.idBackend == variantIdBackend && variant.id) return variant;
  }
  // With exactly one variant, that variant is taken even when the row named another server id. In
  // the 7/8/9 example there are two variants, so the result is none and the row is skipped.
  if (variants.size() == 1 && variants.first().id) return variants.first();
  return std::nullopt;
}

}  // namespace

QList<StockItemModel> AddViewModel::linesOfProduct(qint64 productId, bool edit) {
  QList<StockItemModel> lines;
  try {
    const auto product = ProductModel::find(productId);
    // A product found without a local id gives no lines, the same as an unknown product.
    if (!product || !product->id) return lines;
    for (const ProductVariantModel& variant : ProductVariantModel::findByProductId(*product->id)) {
      if (!variant.id) continue;
      int quantity = 0;
      if (edit) {
        if (const auto stock = InventoryMovementModel::findByVariantId(*variant.id)) quantity = stock->quantity;
      }
      lines << StockItemModel{.product = *product,
                              .variantName = variant.name,
                              .productId = *product->id,
                              .variantId = *variant.id,
                              .productIdBackend = product->idBackend,
                              .variantIdBackend = variant.idBackend,
                              .quantity = quantity};
    }
  } catch (const std::exception& e) {
    // Any error drops the lines gathered so far, so a product is never returned only in part.
    qDebug().noquote() << "Lỗi: " + QString::fromUtf8(e.what());
    return {};
  }
  return lines;
}

QList<StockItemModel> AddViewModel::linesOfSku(const QString& sku, bool edit) {
  try {
    const auto product = ProductModel::findByCode(sku);
    // A code that matches a product without a local id also falls through to no lines.
    if (product && product->id) return linesOfProduct(*product->id, edit);
  } catch (const std::exception& e) {
    qDebug().noquote() << "Lỗi: " + QString::fromUtf8(e.what());
  }
  return {};
}

QList<ProductModel> AddViewModel::suggestionsFor(const QString& text) {
  // Blank text such as "  " gives no suggestions and runs no query. The search itself receives the
  // untrimmed text.
  if (text.trimmed().isEmpty()) return {};
  try {
    return ProductModel::searchByKeyword(text, kSuggestionLimit);
  } catch (const std::exception& e) {
    qDebug().noquote() << "Lỗi: " + QString::fromUtf8(e.what());
    return {};
  }
}

NotifyFuture AddViewModel::saveStockItems(const QList<StockItemModel>& lines, bool edit, bool isOnline) {
  if (lines.isEmpty()) {
    // Each refusal still notifies before it returns its failed answer.
    safeNotify();
    return readyNotify(NotifyBack::fail(QStringLiteral("empty")));
  }
  if (isLoading()) {
    // In stock-in mode a second submit would add every quantity twice.
    safeNotify();
    return readyNotify(NotifyBack::fail(QStringLiteral("save_in_progress")));
  }
  // The guard lives in a shared pointer so it can outlive this call. It is released on each early
  // return, or else by the upload continuation, which captures it. The view model therefore stays
  // loading until the upload answers, and the check above refuses a second submit meanwhile.
  auto busy = std::make_shared<BusyGuard>(this);
  try {
    // One entry is one change of stock: all its lines are written or none.
    SqlTransaction transaction;
    for (const StockItemModel& line : lines) {
      InventoryMovementModel::insertOrUpdate(InventoryMovementModel{.productId = line.productId,
                                                                    .variantId = line.variantId,
                                                                    .productIdBackend = line.productIdBackend,
                                                                    .variantIdBackend = line.variantIdBackend,
                                                                    .quantity = line.quantity},
                                             edit);
    }
    // The commit comes only after every line is written. An exception from any line skips it.
    transaction.commit();
  } catch (const std::exception& e) {
    const QString message = QStringLiteral("Lỗi: ") + QString::fromUtf8(e.what());
    qDebug().noquote() << message;
    // The guard is released before answering, so a retry is not refused as "save_in_progress".
    busy.reset();
    return readyNotify(NotifyBack::fail(message));
  }
  const NotifyBack saved = NotifyBack::ok(edit ? QStringLiteral("update_success") : QStringLiteral("create_success"));
  // Offline, the entry ends here with the local success.
  if (!isOnline) {
    busy.reset();
    return readyNotify(saved);
  }
  // The uploader is parented to this view model and freed with deleteLater once its answer is in.
  auto* api = new ApiGoStockViewModel(this);
  return api->apiGoSave(lines, edit).then(this, [api, busy, saved](const NotifyBack& result) mutable {
    api->deleteLater();
    busy.reset();
    if (!result.status) {
      NotifyBack booked = NotifyBack::ok(QStringLiteral("save_success_but_sys_error"));
      booked.catchError = result.message;
      return booked;
    }
    // A successful upload answers with the local message, not the server's.
    return saved;
  });
}

NotifyBack AddViewModel::saveIntoBackend(const Json& rows) {
  // An answer that is no list stores nothing and opens no transaction.
  if (!rows.is_array()) return NotifyBack::fail(QStringLiteral("Lỗi: data is not a list"));
  int stored = 0;
  int skipped = 0;
  try {
    // One transaction for speed, one savepoint per row: the server sends a row that
    // cannot be stored again at every download, so it must not keep every other row out.
    SqlTransaction transaction;
    for (const Json& row : rows) {
      try {
        // The savepoint is released only after the row is written. A skipped row leaves the block
        // by continue or by an exception, without reaching the release.
        SqlSavepoint step;
        const auto productIdBackend = optId(row, "product_id");
        // A row without a product_id is handled as an unknown product.
        const auto product = productIdBackend ? ProductModel::getByIdBackEnd(*productIdBackend) : std::nullopt;
        if (!product || !product->id) {
          qDebug().noquote() << "⚠️ Không tìm thấy sản phẩm cục bộ cho ID Backend: " + shown(row, "product_id");
          ++skipped;
          continue;
        }
        const auto variantIdBackend = optId(row, "variant_id_backend");
        const auto variant = localVariant(*product->id, variantIdBackend);
        if (!variant) {
          qDebug().noquote() << "⚠️ Không tìm thấy biến thể cục bộ cho ID Backend: " +
                                    shown(row, "variant_id_backend") + " (sản phẩm " + shown(row, "product_id") + ")";
          ++skipped;
          continue;
        }
        InventoryMovementModel::saveIntoBackend(InventoryMovementModel{
            .idBackend = optId(row, "id"),
            .productId = *product->id,
            .variantId = variant->id,
            .productIdBackend = productIdBackend,
            .variantIdBackend = variantIdBackend ? variantIdBackend : variant->idBackend,
            .quantity = wholeQuantity(row),
        });
        step.release();
        ++stored;
      } catch (const std::exception& e) {
        qDebug().noquote() << "⚠️ Bỏ qua dòng tồn kho: " + QString::fromUtf8(e.what()) + " — " + JsonUtil::dump(row).left(200);
        ++skipped;
      }
    }
    // Skipped rows do not stop the commit; the rows already written are committed with them.
    transaction.commit();
  } catch (const std::exception& e) {
    // Reached only when the outer transaction fails, not when a single row fails.
    return NotifyBack::fail(QStringLiteral("Lỗi: ") + QString::fromUtf8(e.what()));
  }
  return NotifyBack::ok(QStringLiteral("save success"),
                        QVariantMap{{QStringLiteral("stored"), stored}, {QStringLiteral("skipped"), skipped}});
}

NotifyBack AddViewModel::uploadToServe() { return NotifyBack::fail(QStringLiteral("upload_not_available")); }

}  // namespace stocks
