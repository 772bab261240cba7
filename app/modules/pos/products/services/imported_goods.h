#pragma once

#include <QString>
#include <optional>

#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"

// The catalogue and stock rules that every invoice import shares (the file import, the
// portal's download folder, an invoice the server read).
namespace ImportedGoods {

// What storeProduct did with the product of a goods line.
enum class Stored {
  Inserted,  // the catalogue had no such goods: the line's product was made
  Updated,   // goods the catalogue has, on a purchase: the product took what the line carries
  Kept,      // goods the catalogue has, on the shop's own sale: the product stays as it is
};

// The stored product that the product of a goods line is: matched by server id when the
// line has one (not 0); else, when the line has a code, by ProductModel::findByCode (the
// code as written, else the product form's own form of it, so goods land on the product
// the shop made by hand); else by name among the products without a code: many invoices
// leave the code out, and such goods must neither merge into one product nor into some
// product whose SKU happens to be empty. None when the catalogue lacks the goods.
std::optional<ProductModel> findProduct(const ProductModel& line);

// Stores the product of one goods line of an invoice of that direction (found as
// findProduct finds it) and gives it its local id. A blank code is stored as none.
//
// On a purchase a matched product is updated with what the line carries and keeps what
// the line knows nothing of (category, description, creation time, server id) and the
// code it is stored under. The shop's own sales invoice ("out") leaves a matched product
// as it is: its lines name what the till sold ("product + variant" at the sale price),
// which is no better name for the goods, and the caller adds no variant either. Nothing
// matched inserts the line's product, in either direction. The match and the write are
// one transaction (joining the caller's).
Stored storeProduct(ProductModel& product, const QString& direction);

// Whether an invoice of that direction moves goods into the shop's stock. The shop's own
// sales invoice ("out") only records a sale whose goods already left the stock through
// the till; booking its quantities would add them a second time.
bool booksStock(const QString& direction);

// The variant that goods given free (a promotion line whose amount is 0) land on: the
// product's first variant, the one every stock reader shows first; for a product without
// one, a new variant named `name` that cost the shop nothing (purchase price 0) and sells
// at `salePrice`. The gift is no purchase at a price: matching or making a variant by its
// price would find nothing (no price) or book it at the list price it was not bought at.
ProductVariantModel giftVariant(qint64 productId, const QString& name, double salePrice);

}  // namespace ImportedGoods
