#pragma once

#include <QFuture>
#include <QList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "modules/pos/categories/models/pos_category_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "modules/pos/products/widgets/product_variant_form.h"
#include "modules/pos/widgets/device_readers.h"
#include "ui/route.h"

class AddProductViewModel;
class AppBar;
class BusyIndicator;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ResizableLeftMenu;

namespace products {

// The product form (route "/pos-product-add"): a new product, or with {"productId": id}
// the stored one, with its variant rows, unit and category; it can fill SKU, name and
// description from an attached phone. A successful save closes it with the NotifyBack.
class AddScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);

  bool isEditing() const { return editing_; }
  const std::vector<std::unique_ptr<ProductVariantForm>>& rows() const { return rows_; }
  const QList<qint64>& removedVariantIds() const { return removedIds_; }
  std::optional<qint64> chosenUnitId() const { return unitId_; }
  std::optional<qint64> chosenCategoryId() const { return categoryId_; }

  // The save button: nothing while saving, clears the product fields after a save,
  // else saves.
  void pressSave();
  void addRow();
  void removeRow(int index);
  // Both phone readers (Android first), one after the other, into empty fields only.
  QFuture<void> loadDevices();

 private:
  void loadArgs(const QVariantMap& arguments);
  void initSettings();
  void loadUnits(bool autoSelectDefault);
  void loadCategories(bool autoSelectDefault);
  void showChoices();
  void showRows();
  void refreshFromViewModel();
  void saveData();
  void resetForm();
  void pushForReload(const QString& route, bool units);

  AddProductViewModel* vm_;
  AppBar* appBar_;
  ResizableLeftMenu* leftMenu_;
  QLineEdit* sku_;
  QToolButton* deviceButton_;
  QLabel* skuError_;
  QLabel* nameLabel_;
  QLineEdit* name_;
  QVBoxLayout* rowsColumn_;
  QWidget* rowsBox_ = nullptr;
  QPlainTextEdit* description_;
  QVBoxLayout* choicesColumn_;
  QWidget* choicesBox_ = nullptr;
  QPushButton* save_;
  BusyIndicator* saving_;

  bool editing_ = false;
  QString currency_;
  bool online_ = false;
  bool deviceAuto_ = false;
  std::optional<qint64> productId_;
  QList<UnitModel> units_;
  QList<PosCategoryModel> categories_;
  std::optional<qint64> unitId_;
  std::optional<qint64> categoryId_;
  std::vector<std::unique_ptr<ProductVariantForm>> rows_;
  QList<qint64> removedIds_;
};

}  // namespace products
