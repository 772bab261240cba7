#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QList>
#include <functional>

#include "modules/pos/stocks/models/stock_item_model.h"

class QGridLayout;

// The quantity cell of a stock-entry line: a narrow centred field. Enter or leaving the
// field takes its text: a whole number of 0 or more different from the line's quantity
// is handed to `onChanged`; any other text (empty, negative, not a whole number) gives
// way to the line's quantity again.
class QuantityInput : public QLineEdit {
  Q_OBJECT
 public:
  using OnChanged = std::function<void(int quantity)>;
  QuantityInput(int quantity, OnChanged onChanged, QWidget* parent = nullptr);

  int quantity() const { return quantity_; }
  // The line's quantity after a redraw. When it changed, a differing text follows it
  // after the current frame, while the field still exists; a text being typed for the
  // same quantity stays.
  void setQuantity(int quantity);
  // Takes the typed text as described above.
  void take();
  // No longer hands anything on (the row is being taken down).
  void detach() { onChanged_ = nullptr; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int quantity_;
  OnChanged onChanged_;
};

// The quantity table of the stock entry: one row per line (product and variant name,
// minus, quantity, plus, delete) under the headings "product_name", "quantity" and
// "delete". Hidden without lines. The owner keeps the lines and answers the two
// callbacks with the line's index; `setLines` redraws (lines added behind the others
// only add their rows).
class TableProductAddStock : public QFrame {
  Q_OBJECT
 public:
  std::function<void(int index)> onRemove;
  std::function<void(int index, int quantity)> onQuantityChanged;
  // The quantity at which the minus button stops (typing may still go below it).
  int minusFloor = 0;

  explicit TableProductAddStock(QWidget* parent = nullptr);
  ~TableProductAddStock() override;

  void setLines(const QList<StockItemModel>& lines);
  // Takes every quantity typed but not yet taken (before the owner removes lines, saves
  // or prints).
  void takeTyped();
  // Hands nothing on any more, also not what a quantity field leaving the keyboard would
  // take: the owner is going away.
  void detach();
  QList<QuantityInput*> inputs() const { return inputs_; }

 private:
  void rebuild();
  void addRow(int index);
  void addCell(QWidget* w, int row, int col, const QString& background);

  QList<StockItemModel> lines_;
  QGridLayout* layout_;
  QList<QuantityInput*> inputs_;
};
