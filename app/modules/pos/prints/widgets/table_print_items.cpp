/*
 * Shows print items in the stock-entry quantity table by copying each item's product name, variant
 * name, variant id and quantity into a StockItemModel row; the minus button stops at 1.
 */
#include "modules/pos/prints/widgets/table_print_items.h"

TablePrintItems::TablePrintItems(QWidget* parent) : TableProductAddStock(parent) {
  minusFloor = 1;
}

void TablePrintItems::setItems(const QList<PrintItemModel>& items) {
  QList<StockItemModel> rows;
  for (const PrintItemModel& item : items) {
    StockItemModel row;
    row.product.name = item.productName;
    row.variantName = item.variantName;
    row.variantId = item.variantId;
    row.quantity = item.quantity;
    rows << row;
  }
  setLines(rows);
}
