#pragma once

#include <QList>
#include <QString>

#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/invoices/models/invoice_config.h"

// The sales ledger of a period as an A4 PDF, after the household-business form S1a-HKD:
// the seller and the form box on the first page, one row per sale line, the total of the
// sales and the representative's signature.
namespace PrintListItem {

// Writes "<invoices>/cart_list_items.pdf" whole (page by page) and returns its path.
// Each line's `createdAt` is its sale's. Throws on failure.
QString build(const InvoiceConfig& config, const QList<CartItemModel>& lines, double total);

}  // namespace PrintListItem
