#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "config/json.h"
#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/pos/services/cart_figures.h"

class QComboBox;
class QLabel;

// The totals bar of the till: payment method (optional), subtotal, VAT rate and amount
// (with VAT on) and the final total. It reports its figures after a frame: when created,
// when the rate given to it changes, when it gets another line list and after a rate
// choice.
class CartSummaryView : public QWidget {
  Q_OBJECT
 public:
  struct Handlers {
    std::function<void(double)> onVatChanged;
    std::function<void(const Json&)> onSummaryChanged;
    std::function<void(const QString&)> onPaymentMethodChanged;
  };

  static const QStringList& paymentMethods();

  CartSummaryView(bool enableTax, bool enablePaymentMethod, QList<CartItemModel> items, double taxRate,
                  QString paymentMethod, Handlers handlers, QWidget* parent = nullptr);

  // The till's inputs at a rebuild.
  void setInputs(const QList<CartItemModel>& items, double taxRate);

  double vatPercent() const { return vatPercent_; }
  QString paymentMethod() const { return paymentMethod_; }
  CartFigures figures() const { return CartFigures::compute(items_, vatPercent_, enableTax_); }
  QComboBox* rateBox() const { return rates_; }      // null with VAT off
  QComboBox* methodBox() const { return methods_; }  // null without the payment choice
  QLabel* finalTotalLabel() const { return final_; }

 private:
  void refresh();
  void scheduleReport();
  void chooseRate(int index);

  bool enableTax_;
  QList<CartItemModel> items_;
  double inputRate_;
  double vatPercent_;
  QString paymentMethod_;
  Handlers handlers_;
  QComboBox* methods_ = nullptr;
  QComboBox* rates_ = nullptr;
  QLabel* subtotal_ = nullptr;
  QLabel* vat_ = nullptr;
  QLabel* final_ = nullptr;
};
