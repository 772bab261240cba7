#pragma once

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/carts/models/cart_model.h"

// The issuing of a sale's e-invoice. Progress, failures and finished steps are delivered
// in order through `message`. Issuing is not built yet: a request reports one failure and
// sends nothing.
class ApiGoVatViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoVatViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  void sentInvoicePart1(const CartModel& cart) {
    Q_UNUSED(cart);
    if (!isDisposed()) Q_EMIT message(NotifyBack::fail(QStringLiteral("Tên và mật khẩu đăng nhập hóa đơn điện tử trống!")));
  }

 Q_SIGNALS:
  void message(const NotifyBack& value);
};
