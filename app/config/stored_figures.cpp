#include "config/stored_figures.h"

namespace StoredFigures {

namespace {
struct Figure {
  QStringView table;
  QStringView column;
  Range range;
};

// Each row names the record field that reads the column.
constexpr Figure kFigures[] = {
    {u"pos_inventory_movements", u"quantity", Range::Int},  // InventoryMovementModel::quantity
    {u"pos_inventory_movements", u"synced", Range::Int},
    {u"pos_inventory_logs", u"quantity", Range::Int},  // InventoryLogModel::quantity
    {u"pos_inventory_logs", u"quantity_old", Range::Int},
    {u"pos_inventory_logs", u"quantity_new", Range::Int},
    {u"pos_inventory_logs", u"synced", Range::Int},
    {u"pos_cart_items", u"quantity", Range::Int},  // CartItemModel::quantity
    {u"pos_carts", u"quantity", Range::Whole64},     // CartModel::quantity, a REAL column
    {u"pos_expenses", u"quantity", Range::Whole64},  // ExpenseModel::quantity, a REAL column
};
}  // namespace

std::optional<Range> rangeOf(QStringView table, QStringView column) {
  for (const Figure& figure : kFigures)
    if (figure.table == table && figure.column == column) return figure.range;
  return std::nullopt;
}

}  // namespace StoredFigures
