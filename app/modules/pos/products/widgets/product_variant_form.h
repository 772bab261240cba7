#pragma once

#include <QLineEdit>
#include <QPointer>
#include <optional>

#include "ui/amount_line_edit.h"

// The editable variant row of the product form, the order-price screen and the
// purchase-bill form: three ids and five fields. The holder owns its fields until a
// screen lays them out (they are then the screen's children); either way they go with
// the row.
class ProductVariantForm {
 public:
  ProductVariantForm();
  ~ProductVariantForm();
  ProductVariantForm(const ProductVariantForm&) = delete;
  ProductVariantForm& operator=(const ProductVariantForm&) = delete;

  std::optional<qint64> id;              // the stored variant the row edits (product form)
  std::optional<qint64> variantId;       // the variant whose order price it shows
  std::optional<qint64> variantOrderId;  // that variant's order-price row, if any

  QLineEdit* nameController;
  AmountLineEdit* priceInController;
  AmountLineEdit* priceOutController;
  QLineEdit* stockController;           // whole number
  QLineEdit* alertQuantityController;   // whole number

 private:
  QList<QPointer<QWidget>> owned_;
};
