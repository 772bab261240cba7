#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "modules/pos/products/widgets/product_variant_form.h"
#include "ui/route.h"

class AddVariantOrderViewModel;
class AppBar;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The order prices of one product's variants (route "/pos-product-add-variant-order",
// arguments {"productId": id}): purchase prices shown, order prices typed; a save writes
// one order-price row per variant and closes with true.
class AddVariantOrderScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddVariantOrderScreen(RouteContext& ctx, QWidget* parent = nullptr);

  const std::vector<std::unique_ptr<ProductVariantForm>>& rows() const { return rows_; }
  void saveData();

 private:
  void loadArgs(const QVariantMap& arguments);
  void initSettings();
  void showRows();

  AddVariantOrderViewModel* vm_;
  AppBar* appBar_;
  QLabel* nameLabel_;
  QLabel* productName_;
  QVBoxLayout* rowsColumn_;
  QWidget* rowsBox_ = nullptr;
  QPushButton* save_;
  QString currency_;
  std::vector<std::unique_ptr<ProductVariantForm>> rows_;
};
