/*
 * Holds the line-edit dialog's logic without its widgets. It decides which fields show for a line
 * and pricing mode, produces the whole-number texts the fields start with, turns a save into a
 * Result, and writes a Result back into the line. save only reads the line; apply is the step that
 * changes it and recomputes its totals.
 */
#include "modules/pos/pos/services/cart_line_edit.h"

#include <cmath>

#include "config/app_setting_helper.h"
#include "config/record_values.h"

namespace {

// Written without a cast: a stored price past 64 bits must still prefill, not wrap.
QString wholeText(double value) {
  const double whole = std::round(value);
  // Rounding can give -0 for a value like -0.4; the comparison with 0 turns it into +0, so the
  // text reads "0" and not "-0".
  return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

}  // namespace

bool CartLineEdit::isQuickLine(const CartItemModel& line) { return !RecordValue::hasId(line.productId); }
bool CartLineEdit::showsName(const CartItemModel& line) { return isQuickLine(line); }
bool CartLineEdit::showsPriceIn(const CartItemModel& line) { return isQuickLine(line); }
bool CartLineEdit::showsDiscount(const QString& type) { return type == QStringLiteral("discount"); }
bool CartLineEdit::showsNewPrice(const QString& type) { return type == QStringLiteral("final_price_out"); }

CartLineEdit::Fields CartLineEdit::prefill(const CartItemModel& line) {
  return {line.name, wholeText(line.priceIn.value_or(0)), wholeText(line.price.value_or(0)), wholeText(line.discount)};
}

CartLineEdit::Result CartLineEdit::save(const QString& type, const CartItemModel& line, const Fields& fields) {
  // The starting texts let save tell an untouched purchase price from an edited one.
  const Fields start = prefill(line);
  Result result;
  // Every amount typed into a shown field must be one the money fields can hold.
  bool typedFits = true;
  // Each typed amount is parsed and checked. A value that is too large clears typedFits, but
  // parsing carries on, so the price check below reports first.
  const auto typed = [&typedFits](const QString& text) {
    const double value = AppSettingHelper::unformatNumber(text);
    typedFits = typedFits && AppSettingHelper::isAmount(value);
    return value;
  };
  result.nameNew = showsName(line) ? fields.name.trimmed() : line.name;
  // Texts are compared, not values. A priceIn of 1234.56 prefills as "1235"; if left unchanged,
  // the line keeps 1234.56 rather than becoming 1235.
  result.priceIn = showsPriceIn(line) && fields.priceIn != start.priceIn ? typed(fields.priceIn) : line.priceIn.value_or(0);
  const double newPrice = showsNewPrice(type) ? typed(fields.price) : line.price.value_or(0);
  // Written as !(x > 0), so NaN is refused along with 0 and negatives. Outside final_price_out
  // mode, the line's own stored price is the one tested.
  if (!(newPrice > 0)) {
    result.error = QString::fromUtf8(kInvalidPrice);
    return result;
  }
  if (showsNewPrice(type)) {
    result.price = newPrice;
    result.discount = line.discount;
  } else {
    result.price = line.price.value_or(0);
    const double discount = showsDiscount(type) ? typed(fields.discount) : line.discount;
    // A negative typed discount is stored as 0; for example, -5 becomes 0.
    result.discount = discount < 0 ? 0 : discount;
  }
  if (!typedFits) {
    result.error = QString::fromUtf8(kAmountTooLarge);
    return result;
  }
  result.ok = true;
  return result;
}

void CartLineEdit::apply(CartItemModel& line, const Result& result) {
  line.name = result.nameNew;
  line.priceIn = result.priceIn;
  line.price = result.price;
  line.discount = result.discount;
  // Totals depend on price and discount, so they are recomputed only after all four fields are
  // written.
  line.updateTotal();
}
