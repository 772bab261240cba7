#pragma once

#include <QList>

#include "modules/pos/prints/models/print_item_model.h"
#include "modules/pos/stocks/widgets/table_product_add_stock.h"

// The lines of the label sheet: the stock entry's quantity table (minus, QuantityInput,
// plus, delete) over label lines. Minus stops at 1, plus has no limit, typing takes any
// whole number of 0 or more; the owner keeps the lines and answers the callbacks.
class TablePrintItems : public TableProductAddStock {
  Q_OBJECT
 public:
  explicit TablePrintItems(QWidget* parent = nullptr);
  void setItems(const QList<PrintItemModel>& items);
};
