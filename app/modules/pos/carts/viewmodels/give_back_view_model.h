#pragma once

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/carts/models/cart_model.h"

// The return of a paid sale to stock.
class GiveBackViewmodel : public ViewModel {
  Q_OBJECT

 public:
  explicit GiveBackViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Gives the stored lines of a stored paid sale back to stock and marks it "returned",
  // both in one transaction, so a sale is returned at most once whatever record the
  // caller holds. "cart_cannot_return" unless the stored sale is paid,
  // "cart_items_not_found" without lines, "return_error" (nothing changed) on any error,
  // else "return_success" with `cart.status` set to "returned".
  NotifyBack returnCart(CartModel& cart);
};
