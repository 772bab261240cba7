#pragma once

#include <QString>

#include "modules/pos/carts/models/cart_item_model.h"

// The rules of the till's line dialog, apart from its widgets: what its fields start
// with, what a save makes of them and how the result goes into the line.
//
// `priceDiscountType` decides what the dialog shows: "discount" the discount field,
// "final_price_out" the new-price field, anything else (also "off" and empty) neither.
// A quick line (no product, or product 0) also shows its name and purchase price.
namespace CartLineEdit {

inline constexpr auto kInvalidPrice = "Giá mới không hợp lệ";
// A typed amount past what the money fields hold (AppSettingHelper::kMaxAmount).
inline constexpr auto kAmountTooLarge = "Số tiền vượt quá giới hạn cho phép";

struct Fields {
  QString name;
  QString priceIn;
  QString price;
  QString discount;
};

struct Result {
  bool ok = false;
  QString error;  // kInvalidPrice or kAmountTooLarge when refused
  QString nameNew;
  double priceIn = 0;
  double price = 0;
  double discount = 0;
};

bool isQuickLine(const CartItemModel& line);
bool showsName(const CartItemModel& line);
bool showsPriceIn(const CartItemModel& line);
bool showsDiscount(const QString& priceDiscountType);
bool showsNewPrice(const QString& priceDiscountType);

// The starting texts: the line's values without decimals (halves away from zero).
Fields prefill(const CartItemModel& line);

// Reads the dialog's fields. A field the dialog does not show keeps the line's exact
// value, and so does a shown purchase price whose text is still the starting one (the
// starting text has lost the decimals). A new price not above 0 is refused, and so is a
// typed amount past AppSettingHelper::kMaxAmount.
Result save(const QString& priceDiscountType, const CartItemModel& line, const Fields& fields);

// Writes a saved result into the line and recomputes its totals.
void apply(CartItemModel& line, const Result& result);

}  // namespace CartLineEdit
