#pragma once

#include <QList>
#include <QWidget>

#include "modules/pos/stocks/models/stock_item_model.h"
#include "ui/route.h"

class CodeInputField;
class ProductSuggestionBox;
class QPushButton;
class TableProductAddStock;

// The serial-number entry (route "/pos-stock-add-imei"): the stock entry's layout with a
// note that reading serial numbers comes in a later version. It collects nothing: a
// submitted or picked product is only written to the debug console.
class AddImeiScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kNoticeMs = 4000;

  explicit AddImeiScreen(RouteContext& ctx, QWidget* parent = nullptr);

  CodeInputField* codeInput() const { return code_; }
  ProductSuggestionBox* suggestionBox() const { return suggestions_; }
  QPushButton* saveButton() const { return save_; }
  const QList<StockItemModel>& lines() const { return lines_; }

  // A submitted SKU or a picked suggestion: the input and the box are emptied.
  void takeProduct();

 private:
  QList<StockItemModel> lines_;  // always empty
  CodeInputField* code_;
  ProductSuggestionBox* suggestions_;
  TableProductAddStock* table_;
  QPushButton* save_;
};
