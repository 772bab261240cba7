#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "modules/pos/prints/models/print_item_model.h"
#include "ui/route.h"

class AppBar;
class CodeInputField;
class PrintProductLabelViewModel;
class ProductModel;
class ProductSuggestionBox;
class QPushButton;
class TablePrintItems;

// The label sheet (route "/pos-print-lable-add", {"productId", "type": "product_label"}):
// one line per variant of the product, preset to its stock level, more products by SKU
// or suggestion, and "In tem", which writes the sheet and tells what came of it.
class AddPrintLabelScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddPrintLabelScreen(RouteContext& ctx, QWidget* parent = nullptr);
  ~AddPrintLabelScreen() override;

  const QString& type() const { return type_; }
  const QList<PrintItemModel>& lines() const { return lines_; }
  CodeInputField* codeInput() const { return code_; }
  ProductSuggestionBox* suggestionBox() const { return suggestions_; }
  TablePrintItems* table() const { return table_; }
  QPushButton* printButton() const { return print_; }

  // Appends a product's lines (never merged with lines already there).
  void addProduct(qint64 productId);
  void setQuantity(int index, int quantity);
  // Removes every line of the variant of line `index`.
  void removeVariantOf(int index);
  void print();

 private:
  void readArguments(const QVariantMap& arguments);
  void redraw();

  PrintProductLabelViewModel* vm_;
  QString type_;
  QList<PrintItemModel> lines_;
  AppBar* appBar_;
  CodeInputField* code_ = nullptr;
  ProductSuggestionBox* suggestions_;
  TablePrintItems* table_;
  QPushButton* print_;
};
