#pragma once

#include <QString>
#include <optional>

// Text helpers: accent folding for search, SKU derivation, reading grouped numbers and
// picking an invoice total out of extracted text.
class AppSettingHelper {
 public:
  // Folds the precomposed Vietnamese letters to their base letters, then lower case and
  // trimmed ("Điện Thoại Samsung" -> "dien thoai samsung").
  static QString createSearchSlug(const QString& text);
  // The folded text without anything but a-z and 0-9, upper case.
  static QString createSku(const QString& text);
  // "1.234.567,5" -> 1234567.5; empty or unparsable gives 0.
  static double unformatNumber(const QString& text);
  // The largest amount, in đồng either way, that an amount field takes. Money is kept as
  // a real number, which holds every whole đồng exactly only up to 2^53 (about nine
  // million billion đồng): a typed figure past it is no real amount and is refused.
  static constexpr double kMaxAmount = 9007199254740992.0;
  static bool isAmount(double value);

  // The text after "Tổng" up to the next word, as found in an invoice's extracted text.
  std::optional<QString> convertString(const QString& text) const;
};

// The filter of amount fields: groups the whole part with "." while the user types and
// allows at most `decimalDigits` decimals after ",".
class NumberTextInputFormatter {
 public:
  struct Value {
    QString text;
    int cursor = 0;
  };

  explicit NumberTextInputFormatter(int decimalDigits, QString locale = QStringLiteral("vi_VN"))
      : decimalDigits_(decimalDigits), locale_(std::move(locale)) {}

  // What the field shows after an edit from `oldValue` to `newValue`.
  Value formatEditUpdate(const Value& oldValue, const Value& newValue) const;
  int decimalDigits() const { return decimalDigits_; }

 private:
  int decimalDigits_;
  QString locale_;
};
