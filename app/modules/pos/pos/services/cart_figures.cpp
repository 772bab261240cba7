/*
 * Sums a cart's lines into subtotal and cost, derives VAT and the total from them, serialises the
 * figures to JSON, and builds the list of VAT rates a picker offers.
 */
#include "modules/pos/pos/services/cart_figures.h"

#include <algorithm>
#include <cmath>

CartFigures CartFigures::compute(const QList<CartItemModel>& lines, double vatPercent, bool enableTax) {
  CartFigures figures;
  for (const CartItemModel& line : lines) {
    figures.subtotal += line.total;
    figures.totalCost += line.totalCost;
  }
  figures.vatPercent = vatPercent;
  // Example: a subtotal of 200000 at 10% with tax on gives a vatAmount of 20000 and a total of
  // 220000. With tax off, VAT is 0, but vatPercent is still recorded.
  figures.vatAmount = enableTax ? figures.subtotal * vatPercent / 100 : 0;
  figures.total = figures.subtotal + figures.vatAmount;
  return figures;
}

Json CartFigures::toJson() const {
  Json json = Json::object();
  json["subtotal"] = subtotal;
  json["totalCost"] = totalCost;
  json["vatPercent"] = vatPercent;
  json["vatAmount"] = vatAmount;
  json["total"] = total;
  return json;
}

QList<int> vatRateChoices(double vatPercent) {
  QList<int> rates{0, 5, 8, 10, 20};
  // trunc cuts toward zero. For example, 7.5 adds 7, which gives 0, 5, 7, 8, 10, 20. A value of
  // 10.9 becomes 10, which is already listed, so nothing is added.
  const int whole = int(std::trunc(vatPercent));
  if (!rates.contains(whole)) {
    rates.append(whole);
    std::sort(rates.begin(), rates.end());
  }
  return rates;
}
