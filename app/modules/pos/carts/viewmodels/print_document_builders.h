#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/invoices/models/invoice_config.h"

// The print view models gather the data of a document; drawing it needs fonts and so a
// QGuiApplication, which only the UI library has. The UI library's document builders
// (views/print_cart_view, print_cart_view_image, print_list_item) install themselves here
// when it loads. The receipt builders return the written file's path and throw on any
// failure; the ledger builder makes its texts at once (and may throw) and draws and writes
// on a worker, its future giving the path or rethrowing the failure.
struct PrintDocumentBuilders {
  using Receipt = std::function<QString(const CartModel& cart, const InvoiceConfig& config,
                                        const std::optional<GuestModel>& customer, const QList<CartItemModel>& lines)>;
  using Ledger =
      std::function<QFuture<QString>(const InvoiceConfig& config, const QList<CartItemModel>& lines, double total)>;

  Receipt receiptPdf;
  Receipt receiptImage;
  Ledger ledger;

  static PrintDocumentBuilders& instance();
};
