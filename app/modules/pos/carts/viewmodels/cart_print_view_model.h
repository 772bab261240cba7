#pragma once

#include <QString>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/carts/models/cart_model.h"

// The receipt of one sale as a PDF document ("pdf") or a PNG picture ("image"), opened
// with the system's program; created by the calling screen for each print. The documents
// are not built yet: a call writes and opens nothing.
class CartPrintViewmodel : public ViewModel {
  Q_OBJECT

 public:
  explicit CartPrintViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}

  NotifyFuture view(const CartModel& cart, const QString& kind) {
    Q_UNUSED(cart);
    Q_UNUSED(kind);
    return readyNotify(NotifyBack::fail(QStringLiteral("print_error")));
  }
};
