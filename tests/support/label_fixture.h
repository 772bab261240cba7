#pragma once

// A product for the label sheet's tests: "Ốp lưng" (SKU ABC123) with three variants
// "Đỏ", "Xanh" and "Vàng" at 120,000, whose stock levels are 5, 0 and no stock row.

#include <QList>

#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"

namespace LabelFixture {

struct Product {
  qint64 id = 0;
  QList<qint64> variantIds;
};

inline Product productWithThreeVariants() {
  ProductModel product(QStringLiteral("Ốp lưng"), QStringLiteral("ABC123"));
  ProductModel::save(product);
  Product made{*product.id, {}};
  for (const char* name : {"Đỏ", "Xanh", "Vàng"}) {
    ProductVariantModel v;
    v.productId = made.id;
    v.name = QString::fromUtf8(name);
    v.price = 120000;
    ProductVariantModel::save(v);
    made.variantIds << *v.id;
  }
  InventoryMovementModel::insertOrUpdate({.productId = made.id, .variantId = made.variantIds[0], .quantity = 5}, true);
  InventoryMovementModel::insertOrUpdate({.productId = made.id, .variantId = made.variantIds[1], .quantity = 0}, true);
  return made;
}

}  // namespace LabelFixture
