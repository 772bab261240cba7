#pragma once

#include <QDialog>
#include <QList>
#include <QWidget>
#include <functional>

#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/pos/services/cart_line_edit.h"

class QLineEdit;
class QGridLayout;

// The dialog that edits one line of the till: its price or discount, depending on the
// price setting, and for a quick line its name and purchase price. Accepted only with a
// valid result; `result()` then holds it.
class CartLineDialog : public QDialog {
  Q_OBJECT
 public:
  CartLineDialog(QString priceDiscountType, CartItemModel line, QWidget* parent = nullptr);

  QLineEdit* nameField() const { return name_; }          // null unless shown
  QLineEdit* priceInField() const { return priceIn_; }    // null unless shown
  QLineEdit* discountField() const { return discount_; }  // null unless shown
  QLineEdit* priceField() const { return price_; }        // null unless shown
  const CartLineEdit::Result& result() const { return result_; }
  // Reads the fields as "save" does; stays open (with the notice) on a bad price.
  void save();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* addAmountField(const QString& label, const QString& text);
  QString priceDiscountType_;
  CartItemModel line_;
  CartLineEdit::Fields fields_;
  QLineEdit* name_ = nullptr;
  QLineEdit* priceIn_ = nullptr;
  QLineEdit* discount_ = nullptr;
  QLineEdit* price_ = nullptr;
  CartLineEdit::Result result_;
};

// The till's line table: name, price, discount (optional column), quantity with minus
// and plus, total and delete. It changes lines only through its two handlers. Its
// buttons take no focus on a click: the keyboard stays where the till's scanner types.
class CartTableView : public QWidget {
  Q_OBJECT
 public:
  using OnRemove = std::function<void(const CartItemModel&)>;
  using OnQuantityChanged = std::function<void(const CartItemModel&, int)>;

  CartTableView(bool showDiscountColumn, QString priceDiscountType, QList<CartItemModel> items, OnRemove onRemove,
                OnQuantityChanged onQuantityChanged, QWidget* parent = nullptr);

  int columnCount() const { return columns_.size(); }
  QStringList columns() const { return columns_; }
  // Opens the line dialog of row `row` (as a tap on its price does).
  CartLineDialog* openLineDialog(int row);

 Q_SIGNALS:
  // The line dialog closed, saved or not; the table may already be on its way out.
  void lineDialogClosed();

 private:
  QStringList columns_;
  QString priceDiscountType_;
  QList<CartItemModel> items_;
  OnRemove onRemove_;
  OnQuantityChanged onQuantityChanged_;
};
