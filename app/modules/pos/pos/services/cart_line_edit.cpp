#include "modules/pos/pos/services/cart_line_edit.h"

#include <cmath>

#include "config/app_setting_helper.h"
#include "config/record_values.h"

namespace {

QString wholeText(double value) { return QString::number(qint64(std::round(value))); }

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
  const Fields start = prefill(line);
  Result result;
  result.nameNew = showsName(line) ? fields.name.trimmed() : line.name;
  result.priceIn = showsPriceIn(line) && fields.priceIn != start.priceIn ? AppSettingHelper::unformatNumber(fields.priceIn)
                                                                        : line.priceIn.value_or(0);
  const double newPrice = showsNewPrice(type) ? AppSettingHelper::unformatNumber(fields.price) : line.price.value_or(0);
  if (!(newPrice > 0)) {
    result.error = QString::fromUtf8(kInvalidPrice);
    return result;
  }
  if (showsNewPrice(type)) {
    result.price = newPrice;
    result.discount = line.discount;
  } else {
    result.price = line.price.value_or(0);
    const double discount = showsDiscount(type) ? AppSettingHelper::unformatNumber(fields.discount) : line.discount;
    result.discount = discount < 0 ? 0 : discount;
  }
  result.ok = true;
  return result;
}

void CartLineEdit::apply(CartItemModel& line, const Result& result) {
  line.name = result.nameNew;
  line.priceIn = result.priceIn;
  line.price = result.price;
  line.discount = result.discount;
  line.updateTotal();
}
