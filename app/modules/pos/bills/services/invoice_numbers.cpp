#include "modules/pos/bills/services/invoice_numbers.h"

#include <cmath>
#include <limits>

namespace InvoiceNumbers {

namespace {
// The number a text holds: nullopt when it holds none. QString::toDouble takes "inf" and
// "nan" as numbers and gives up on "1e999" (past the range); the first two come back
// here as they are, the last as infinity.
std::optional<double> numberIn(const QString& text) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  if (ok) return value;
  if (std::isinf(value)) return value;
  return std::nullopt;
}
}  // namespace

double amount(const QString& text) {
  const std::optional<double> value = numberIn(text);
  return value && std::isfinite(*value) ? *value : 0;
}

std::optional<int> quantity(const QString& text, Fraction fraction) {
  const std::optional<double> value = numberIn(text);
  if (!value) return 0;
  if (!std::isfinite(*value)) return std::nullopt;
  const double whole = std::trunc(*value);
  if (whole != *value && fraction == Fraction::Refuse) return std::nullopt;
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(whole);
}

QString badQuantityMessage(int line, const QString& name, const QString& text) {
  return QStringLiteral("Dòng hàng %1 (%2): số lượng \"%3\" không phải số nguyên hợp lệ")
      .arg(line)
      .arg(name.isEmpty() ? QStringLiteral("không tên") : name, text.left(40));
}

}  // namespace InvoiceNumbers
