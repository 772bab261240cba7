#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/invoices/models/invoice_config.h"
#include "ui/pdf_kit.h"

// The receipt of one sale as an A4 PDF: header, seller and buyer, the lines, the totals,
// the amount in words and the signatures.
namespace PrintCartView {

// Writes "<invoices>/invoice_<id>.pdf" whole and returns its path. Throws on failure.
QString buildPdf(const CartModel& cart, const InvoiceConfig& config, const std::optional<GuestModel>& customer,
                 const QList<CartItemModel>& lines);

// The totals box of the receipt (document and picture). The VAT row shows the VAT the
// sale charged (its stored amount): a sale made with tax off reads "VAT (0.0%)" and 0,
// so the rows always add up to the amount paid.
QList<PdfKit::TotalsRow> totalsRows(const CartModel& cart);

// The line table of a receipt: its columns (row number, name, price, the discount only
// with the switch, quantity, line total), header texts and one row per line. The document
// and the picture differ only in the discount and quantity widths and in the quantity
// cell's trailing blank.
struct ReceiptTableWidths {
  double discount;
  double quantity;
  bool quantityTrailingBlank;
};
struct ReceiptTable {
  QList<PdfColumn> columns;
  PdfRow head;
  QList<PdfRow> rows;
};
ReceiptTable lineTable(const InvoiceConfig& config, const QList<CartItemModel>& lines, const ReceiptTableWidths& widths);

// The receipt's amount in words: of the final total as the totals box prints it.
QString amountInWords(const CartModel& cart);

// "2 cái ": the quantity, a blank and the unit name (empty when the line has none).
QString quantityText(const CartItemModel& line);

}  // namespace PrintCartView
