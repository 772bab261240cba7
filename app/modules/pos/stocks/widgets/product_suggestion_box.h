#pragma once

#include <QFrame>
#include <QList>

#include "modules/pos/products/models/product_model.h"

class QListWidget;

// The products suggested for the text of a stock entry's SKU field: a framed list at most
// 250 px high, each entry the product's name over the fixed subtitle "Giá: ₫". A tap
// emits `picked` with the product.
class ProductSuggestionBox : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kMaxHeight = 250;

  explicit ProductSuggestionBox(QWidget* parent = nullptr);

  // Shows the list (hidden when empty).
  void setProducts(const QList<ProductModel>& products);
  void clear() { setProducts({}); }
  const QList<ProductModel>& products() const { return products_; }
  QListWidget* list() const { return list_; }
  // The tap on entry `index`.
  void pick(int index);

 Q_SIGNALS:
  void picked(const ProductModel& product);

 private:
  QList<ProductModel> products_;
  QListWidget* list_;
};
