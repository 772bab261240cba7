#pragma once

#include <QList>
#include <QWidget>

#include "modules/pos/stocks/models/stock_item_model.h"
#include "ui/route.h"

class AppBar;
class BusyIndicator;
class CodeInputField;
class ProductSuggestionBox;
class QPushButton;
class ResizableLeftMenu;
class TableProductAddStock;

namespace stocks {

class AddViewModel;

// The stock entry (route "/pos-stock-add"). Without arguments it receives goods (the
// entered quantities are added to the stock); with {"productId", "edit": true} it opens
// that product's current levels for correction (the quantities replace them). Products
// come in by SKU or by a suggestion, one line per variant. A successful save closes it
// with the NotifyBack.
class AddScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);
  ~AddScreen() override;

  bool isEdit() const { return edit_; }
  bool isOnline() const { return isOnline_; }
  const QList<StockItemModel>& lines() const { return lines_; }
  CodeInputField* codeInput() const { return code_; }
  ProductSuggestionBox* suggestionBox() const { return suggestions_; }
  TableProductAddStock* table() const { return table_; }
  QPushButton* saveButton() const { return save_; }

  // Appends the product's lines (a product added twice shows its lines twice).
  void addProduct(qint64 productId);
  void setQuantity(int index, int quantity);
  // Removes every line of the product of line `index`.
  void removeProductOf(int index);
  void save();

 private:
  void initSettings();
  void updateSuggestions(const QString& text);
  void redraw();
  void syncBusy();

  AddViewModel* vm_;
  bool edit_ = false;
  bool isOnline_ = false;
  QList<StockItemModel> lines_;
  AppBar* appBar_;
  ResizableLeftMenu* leftMenu_;
  CodeInputField* code_ = nullptr;
  ProductSuggestionBox* suggestions_;
  TableProductAddStock* table_;
  QPushButton* save_;
  BusyIndicator* spinner_;
};

}  // namespace stocks
