#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "modules/pos/categories/models/pos_category_model.h"
#include "modules/pos/categories/models/unit_model.h"
#include "ui/route.h"

class AddBillViewModel;
class GuestFormSearch;
class GuestModel;
class ProductVariantForm;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ResizableLeftMenu;

namespace bills {

// The stock-in form ("/pos-bill-add"): a supplier from the customer register, variant
// rows with purchase and sale prices, a description, a unit and a category. Its save
// checks the form and stores nothing: what a stock-in should store is still open.
class AddScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);
  ~AddScreen() override;

  // Form state, read by tests.
  QString supplierName = QStringLiteral("Guest");
  bool showLeftMenu = true;
  QString currency;
  QList<UnitModel> units;
  QList<PosCategoryModel> categories;
  std::optional<qint64> chosenUnitId;
  std::optional<qint64> chosenCategoryId;

  int rowCount() const { return int(rows_.size()); }
  ProductVariantForm* row(int index) const { return rows_.at(size_t(index))->form.get(); }
  QToolButton* rowButton(int index) const { return rows_.at(size_t(index))->button; }
  GuestFormSearch* guestPicker() const { return picker_; }
  QComboBox* unitBox() const { return unitBox_; }
  QComboBox* categoryBox() const { return categoryBox_; }
  QPushButton* saveButton() const { return save_; }

  void addRow();
  void removeRow(int index);
  // The supplier named by a picked customer: short name, else name, else "Guest".
  void pickSupplier(const GuestModel& customer);
  // Reads the units (or the categories) again and redraws their choice.
  void reloadUnits();
  void reloadCategories();
  // Validates the form; stores nothing. True when the check passes.
  bool save();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Row {
    std::unique_ptr<ProductVariantForm> form;
    QWidget* block = nullptr;
    QToolButton* button = nullptr;
    ~Row();
  };
  void afterFirstFrame();
  void refreshRowButtons();
  void redrawChoices();
  void openForm(const QString& route, bool units);

  AddBillViewModel* vm_;
  ResizableLeftMenu* leftMenu_ = nullptr;
  GuestFormSearch* picker_ = nullptr;
  QLabel* supplier_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QWidget* unitArea_ = nullptr;
  QWidget* categoryArea_ = nullptr;
  QComboBox* unitBox_ = nullptr;
  QComboBox* categoryBox_ = nullptr;
  QPushButton* save_ = nullptr;
  std::vector<std::unique_ptr<Row>> rows_;
  bool firstFrameDone_ = false;
};

}  // namespace bills
