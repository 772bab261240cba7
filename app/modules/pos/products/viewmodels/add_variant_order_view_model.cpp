/*
 * Fills the order-price screen from the local store and writes its prices back. load reads the
 * product, then each of its variants and the order-price row of each, and turns stored prices into
 * amount texts with AddProductViewModel::priceText. save walks the rows that load kept, in the
 * same order as the typed prices, so load must run first. Both methods hold a BusyGuard while they
 * run and turn any thrown error into a false result or a failure text.
 */
#include "modules/pos/products/viewmodels/add_variant_order_view_model.h"

#include <QDebug>
#include <exception>

#include "config/app_setting_helper.h"
#include "modules/pos/products/models/variant_order_model.h"
#include "modules/pos/products/viewmodels/add_product_view_model.h"

bool AddVariantOrderViewModel::load(qint64 productId) {
  BusyGuard busy(this);
  try {
    std::optional<ProductModel> found = ProductModel::find(productId);
    if (!found) return false;
    QList<Row> read;
    for (const ProductVariantModel& variant : ProductVariantModel::findByProductId(productId)) {
      Row row;
      // A variant without an id becomes 0, and 0 is also the variant id its order price is then
      // looked up with.
      row.variantId = variant.id.value_or(0);
      row.name = variant.name.value_or(QString());
      row.priceIn = AddProductViewModel::priceText(variant.priceIn);
      const auto order = VariantOrderModel::findByProductAndVariant(productId, row.variantId);
      qDebug().noquote() << QStringLiteral("Load findByProductAndVariant : productIdArg=%1, variantId=%2")
                                .arg(productId)
                                .arg(row.variantId);
      if (order) {
        row.variantOrderId = order->id;
        row.orderPrice = AddProductViewModel::priceText(order->price);
        qDebug().noquote() << QStringLiteral("Load VariantOrderModel: id=%1, price=%2")
                                  .arg(order->id.value_or(0))
                                  .arg(order->price);
      }
      read << row;
    }
    // The product and rows are replaced only here, after every read succeeded, so a throw halfway
    // through leaves what was loaded before.
    product = found;
    rows = read;
    return true;
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ order prices load error:" << QString::fromUtf8(e.what());
    return false;
  }
}

NotifyBack AddVariantOrderViewModel::save(const QList<QString>& orderPrices) {
  BusyGuard busy(this);
  try {
    // The loop does not run when no product is loaded, so nothing is written; a row beyond the
    // typed texts gets an empty text from value(i).
    for (int i = 0; i < rows.size() && product; ++i) {
      VariantOrderModel order;
      order.id = rows[i].variantOrderId;
      // The product's server id, as the server expects it on every order-price row.
      order.idBackend = product->idBackend;
      order.price = AppSettingHelper::unformatNumber(orderPrices.value(i).trimmed());
      order.productId = product->id.value_or(0);
      order.variantId = rows[i].variantId;
      VariantOrderModel::save(order);
      // The order's id after the save is kept on the row, so a later save on this screen passes
      // that id again.
      rows[i].variantOrderId = order.id;
    }
    return NotifyBack::ok(QStringLiteral("Lưu thành công"));
  } catch (const std::exception& e) {
    return NotifyBack::fail(QStringLiteral("Lỗi khi lưu: ") + QString::fromUtf8(e.what()));
  }
}
