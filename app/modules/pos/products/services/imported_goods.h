#pragma once

#include <QString>

#include "modules/pos/products/models/product_model.h"

// The catalogue and stock rules that every invoice import shares (the file import, the
// portal's download folder, an invoice the server read).
namespace ImportedGoods {

// Stores the product of one goods line and gives it its local id. It is matched by server
// id when the line has one (not 0), else by SKU when the line has a code, else by name
// among the products without a code: many invoices leave the code out, and such goods
// must neither merge into one product nor into some product whose SKU happens to be
// empty. A matched product is updated with what the line carries and keeps what the line
// knows nothing of (category, description, creation time, server id); nothing matched
// inserts it. The match and the write are one transaction (joining the caller's).
ProductModel& storeProduct(ProductModel& product);

// Whether an invoice of that direction moves goods into the shop's stock. The shop's own
// sales invoice ("out") only records a sale whose goods already left the stock through
// the till; booking its quantities would add them a second time.
bool booksStock(const QString& direction);

}  // namespace ImportedGoods
