#pragma once

#include <QString>
#include <optional>

#include "modules/pos/products/models/product_model.h"

// One line of a stock entry, as the entry screen builds it: a product variant and the
// quantity entered for it.
struct StockItemModel {
  ProductModel product{};
  std::optional<QString> variantName{};
  qint64 productId = 0;
  qint64 variantId = 0;
  std::optional<qint64> productIdBackend{};
  std::optional<qint64> variantIdBackend{};
  int quantity = 0;
};
