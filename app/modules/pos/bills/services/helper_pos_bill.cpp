/*
 * Picks invoice values out of PDF page text with regular expressions built from the caller's
 * keyword lists. normalize flattens line breaks so a value printed on the next line still follows
 * its keyword. extractByKeyword tries each keyword in turn and keeps the first match.
 * extractBetween joins all start keys and all end keys into one pattern, so whichever start key
 * comes first in the text wins. Both compile their pattern anew on every call.
 */
#include "modules/pos/bills/services/helper_pos_bill.h"

#include <QRegularExpression>

namespace {
constexpr auto kOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
}

QString HelperPosBill::normalize(const QString& text) {
  QString flat = text;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return flat.trimmed();
}

std::optional<QString> HelperPosBill::extractByKeyword(const QString& text, const QStringList& keywords) {
  const QString flat = normalize(text);
  // Static, so this pattern is compiled only once and then reused by every call.
  static const QRegularExpression blanks(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
  for (const QString& keyword : keywords) {
    const QRegularExpression pattern(keyword + QStringLiteral("\\s*[:\\-]?\\s*([0-9A-Za-z\\s\\.]+)"), kOptions);
    const QRegularExpressionMatch match = pattern.match(flat);
    // The class is greedy and stops only at a character outside it, so for keyword "Số" the text
    // "Số: 12 34, Ngày" captures "12 34" and returns "1234".
    if (match.hasMatch()) return match.captured(1).remove(blanks).trimmed();
  }
  return std::nullopt;
}

std::optional<QString> HelperPosBill::extractBetween(const QString& text, const QStringList& startKeys,
                                                     const QStringList& endKeys) {
  // This only replaces line breaks and, unlike normalize, does not trim before matching.
  QString flat = text;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QRegularExpression pattern(QStringLiteral("(") + startKeys.join(QLatin1Char('|')) +
                                       QStringLiteral(")\\s*[:\\-]?\\s*(.*?)\\s*(?=") + endKeys.join(QLatin1Char('|')) +
                                       QStringLiteral(")"),
                                   kOptions);
  const QRegularExpressionMatch match = pattern.match(flat);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(2).trimmed();
}
