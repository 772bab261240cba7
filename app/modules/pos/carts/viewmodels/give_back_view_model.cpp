#include "modules/pos/carts/viewmodels/give_back_view_model.h"

#include <QDebug>
#include <exception>

#include "config/sql.h"

NotifyBack GiveBackViewmodel::returnCart(CartModel& cart) {
  const auto notPaid = [] { return NotifyBack::fail(QStringLiteral("cart_cannot_return")); };
  if (cart.status != QStringLiteral("paid") || !cart.id) return notPaid();
  safeNotify();
  try {
    // The record may be stale (another screen returned the sale meanwhile): the stored sale
    // and its stored lines decide, and the stock change and the status change land
    // together or not at all.
    SqlTransaction transaction;
    const std::optional<CartModel> stored = CartModel::find(*cart.id);
    if (!stored || stored->status != QStringLiteral("paid")) {
      if (stored && stored->status) cart.status = stored->status;
      safeNotify();
      return notPaid();
    }
    const QList<CartItemModel> lines = CartItemModel::getByCartId(*cart.id);
    if (lines.isEmpty()) {
      safeNotify();
      return NotifyBack::fail(QStringLiteral("cart_items_not_found"));
    }
    qDebug().noquote() << "Return items count: " + QString::number(lines.size());
    InventoryService::giveBack(CartItemModel::inventoryLines(lines), *cart.id);
    CartModel::updateStatus(*cart.id);
    transaction.commit();
  } catch (const std::exception& e) {
    qDebug().noquote() << "Return cart error: " + QString::fromUtf8(e.what());
    safeNotify();
    return NotifyBack::fail(QStringLiteral("return_error"));
  }
  cart.status = QStringLiteral("returned");
  safeNotify();
  return NotifyBack::ok(QStringLiteral("return_success"));
}
