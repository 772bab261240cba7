#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "modules/pos/products/models/product_model.h"

// The till's choice among the variants of one product: its name, then one row per variant
// with the name and price at the left and the stock and unit at the right (green, red
// below 1). A variant below 1 in stock is dimmed and takes nothing.
//
// The mouse: the name or price adds the variant and closes the picker; the stock figure
// adds it and leaves the picker open, for more units or other variants. The keyboard: the
// picker takes the focus with the first variant in stock chosen, Up and Down move over the
// variants in stock, Enter adds the chosen one and closes, Escape closes adding nothing.
class VariantPicker : public QDialog {
  Q_OBJECT
 public:
  using Add = std::function<void(const ProductVariantModel&)>;

  VariantPicker(const ProductModel& product, Add onAdd, QWidget* parent = nullptr);

  // Index of the chosen variant in `product.variants`, -1 while none is in stock.
  int chosen() const { return chosen_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void choose(int index);
  void step(int direction);
  void add(int index, bool close);

  QList<ProductVariantModel> variants_;
  Add onAdd_;
  QList<QWidget*> rows_;
  QList<bool> inStock_;
  int chosen_ = -1;
  // Characters were typed into the picker since the last move: a scanner that reads the
  // next code while the picker is open ends it with Enter, which must not add the chosen
  // variant on its behalf.
  bool typedSinceMove_ = false;
};
