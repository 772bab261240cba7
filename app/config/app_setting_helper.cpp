#include "config/app_setting_helper.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "config/format_helpers.h"

namespace {
const QHash<QChar, QChar>& foldTable() {
  static const QHash<QChar, QChar> table = [] {
    const std::pair<QChar, QString> groups[] = {
        {u'a', QStringLiteral("àáạảãâầấậẩẫăằắặẳẵ")}, {u'e', QStringLiteral("èéẹẻẽêềếệểễ")},
        {u'i', QStringLiteral("ìíịỉĩ")},             {u'o', QStringLiteral("òóọỏõôồốộổỗơờớợởỡ")},
        {u'u', QStringLiteral("ùúụủũưừứựửữ")},       {u'y', QStringLiteral("ỳýỵỷỹ")},
        {u'd', QStringLiteral("đ")},                 {u'A', QStringLiteral("ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ")},
        {u'E', QStringLiteral("ÈÉẸẺẼÊỀẾỆỂỄ")},       {u'I', QStringLiteral("ÌÍỊỈĨ")},
        {u'O', QStringLiteral("ÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ")}, {u'U', QStringLiteral("ÙÚỤỦŨƯỪỨỰỬỮ")},
        {u'Y', QStringLiteral("ỲÝỴỶỸ")},             {u'D', QStringLiteral("Đ")},
    };
    QHash<QChar, QChar> t;
    for (const auto& [base, letters] : groups)
      for (QChar c : letters) t.insert(c, base);
    return t;
  }();
  return table;
}
}  // namespace

QString AppSettingHelper::createSearchSlug(const QString& text) {
  if (text.isEmpty()) return {};
  const auto& table = foldTable();
  QString folded = text;
  for (QChar& c : folded) {
    auto it = table.constFind(c);
    if (it != table.constEnd()) c = *it;
  }
  return folded.toLower().trimmed();
}

QString AppSettingHelper::createSku(const QString& text) {
  if (text.isEmpty()) return {};
  const QString slug = createSearchSlug(text);
  QString sku;
  for (QChar c : slug)
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) sku += c;
  return sku.toUpper().trimmed();
}

double AppSettingHelper::unformatNumber(const QString& text) {
  if (text.isEmpty()) return 0;
  QString plain = text;
  plain.remove(QLatin1Char('.'));
  plain.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = QLocale::c().toDouble(plain.trimmed(), &ok);
  return ok ? v : 0;
}

bool AppSettingHelper::isAmount(double value) { return std::isfinite(value) && std::abs(value) <= kMaxAmount; }

std::optional<QString> AppSettingHelper::convertString(const QString& text) const {
  static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]"));
  static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  // Word boundaries are ASCII ones, as the pattern was written for.
  static const QRegularExpression total(QStringLiteral("Tổng\\s*[:\\-]?\\s*(.*?)(?=\\s{2,}|\\b[A-ZÀ-Ỹ]|\\s$)"),
                                        QRegularExpression::CaseInsensitiveOption);
  QString flat = text;
  flat.replace(lineBreaks, QStringLiteral(" "));
  flat.replace(spaces, QStringLiteral(" "));
  flat = flat.trimmed();
  const QRegularExpressionMatch match = total.match(flat);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).trimmed();
}

NumberTextInputFormatter::Value NumberTextInputFormatter::formatEditUpdate(const Value& oldValue,
                                                                           const Value& newValue) const {
  if (newValue.text.isEmpty()) return newValue;
  const int decimals = decimalDigits_ < 0 ? 0 : decimalDigits_;
  QString text = newValue.text;
  text.remove(QLatin1Char('.'));
  if (text.count(QLatin1Char(',')) > 1) return oldValue;
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  if (comma >= 0 && text.size() - comma - 1 > decimals) return oldValue;

  QString parsable = text;
  parsable.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  double number = QLocale::c().toDouble(parsable, &ok);
  // "12." is a number still being typed, not an error.
  if (!ok && parsable.endsWith(QLatin1Char('.'))) number = QLocale::c().toDouble(parsable + QLatin1Char('0'), &ok);
  if (!ok) return oldValue;
  // "inf" or "nan" pasted into an amount field is not an amount.
  if (!std::isfinite(number)) return oldValue;
  // Nor is a figure past what the money fields hold: the key that would make it is
  // refused, as a full field refuses one more character.
  if (!AppSettingHelper::isAmount(number)) return oldValue;

  QString shown;
  if (decimals > 0 && comma >= 0) {
    // While editing decimals, keep what was typed after "," (also a trailing ",") and
    // group only the whole part: "12,5" must never become "125".
    QString whole = text.left(comma).trimmed();
    const QString fraction = text.mid(comma + 1);
    const bool negative = whole.startsWith(QLatin1Char('-'));
    if (negative) whole = whole.mid(1);
    // Leading zeros go; the digits themselves are kept as typed (a whole part longer
    // than a 64-bit integer must not turn into 0).
    if (whole.startsWith(QLatin1Char('+'))) whole = whole.mid(1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole = whole.mid(1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    shown = (negative ? QStringLiteral("-") : QString()) + groupDigits(whole) + QLatin1Char(',') + fraction;
  } else {
    shown = formatVietnameseNumberTrimmed(number, decimals);
  }
  return Value{shown, int(shown.size())};
}
