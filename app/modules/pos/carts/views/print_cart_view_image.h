#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/invoices/models/invoice_config.h"

// The short receipt of a sale as a PNG picture: the line table and the totals box in a
// grey frame, 794 logical pixels wide and as tall as its content (no pages).
namespace PrintCartViewImage {

// Logical pixels of the picture's width, and the device pixels drawn per logical pixel.
constexpr int kWidth = 794;
constexpr double kPixelRatio = 2;

// "invoice_<id>_<folded customer name>.png" ("no_guest" without a customer or with a
// blank name). The folded name may hold any text a customer was given, so the
// characters no file system takes (/ \ : * ? " < > | and control characters) become "_"
// and it is cut at 80 characters: the picture always lands directly in the invoices folder.
QString fileName(qint64 cartId, const std::optional<GuestModel>& customer);

// The picture itself (device pixel ratio `kPixelRatio`).
QImage render(const CartModel& cart, const InvoiceConfig& config, const QList<CartItemModel>& lines);

// Writes the picture into the invoices folder and returns its path. Throws on failure.
QString buildImage(const CartModel& cart, const InvoiceConfig& config, const std::optional<GuestModel>& customer,
                   const QList<CartItemModel>& lines);

}  // namespace PrintCartViewImage
