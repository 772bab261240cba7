#pragma once

#include <QList>
#include <QString>

#include "modules/pos/products/models/product_model.h"

// The till's keyword search: the products matching the keyword, each with its variants,
// each variant's stock and the product's stock and unit name filled in, goods in stock
// first. Variants, stock rows and unit names are read for the whole result with one
// query each, so a broad keyword costs four queries and not four per product.
namespace SellSearch {

// Unit name of a product whose unit row does not exist.
inline constexpr auto kUnitMissing = "N/A";
// Unit name of every product with a unit when the unit lookup failed.
inline constexpr auto kUnitError = "Error";

// Products of `ProductModel::searchByKeyword(keyword)`: a variant's stock is the quantity
// of its product's stock row for that variant (0 without one), the product's stock the
// sum over its variants; stable sort by product stock, highest first. Throws
// DatabaseError when the product, variant or stock query fails (a failing unit lookup
// only marks the unit names).
QList<ProductModel> searchProducts(const QString& keyword);

}  // namespace SellSearch
