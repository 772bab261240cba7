#pragma once

#include <QString>
#include <optional>

// One line of the label sheet: a variant and how many labels of it to print.
struct PrintItemModel {
  QString productName;
  qint64 variantId = 0;
  std::optional<QString> variantName;
  QString sku;  // the product's SKU, "_" and the variant's local id
  double price = 0;
  int quantity = 0;
};
