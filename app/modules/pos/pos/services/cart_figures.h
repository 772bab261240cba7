#pragma once

#include <QList>

#include "config/json.h"
#include "modules/pos/carts/models/cart_item_model.h"

// The figures of a cart as the summary bar shows and reports them, at full precision.
// The till also computes them at the moment of a payment, so a sale never stores figures
// older than its lines.
struct CartFigures {
  double subtotal = 0;   // sum of the line totals
  double totalCost = 0;  // sum of the line costs
  double vatPercent = 0;
  double vatAmount = 0;  // subtotal x rate / 100 with VAT on, else 0
  double total = 0;      // subtotal + vatAmount

  static CartFigures compute(const QList<CartItemModel>& lines, double vatPercent, bool enableTax);
  // {"subtotal", "totalCost", "vatPercent", "vatAmount", "total"} in that order.
  Json toJson() const;
};

// VAT rates offered: 0, 5, 8, 10, 20 and the whole part of `vatPercent` when it is not
// one of them, ascending.
QList<int> vatRateChoices(double vatPercent);
