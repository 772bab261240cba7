#include "config/print_format.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

#include "config/format_helpers.h"
#include "config/settings_cache.h"

QString formatMoneyPdf(double value, bool showCurrency) {
  const bool negative = value < 0;
  QString digits;
  if (std::isfinite(value)) {
    digits = QString::number(std::fabs(printedWholeAmount(value)), 'f', 0);
  } else {
    digits = QString::number(std::fabs(value));
  }
  QString out = groupDigits(digits).replace(QLatin1Char('.'), QLatin1Char(','));
  if (negative) out.prepend(QLatin1Char('-'));
  if (showCurrency) {
    const QString currency = getSettingSync(QStringLiteral("currency"));
    if (!currency.trimmed().isEmpty()) out += QLatin1Char(' ') + currency;
  }
  return out;
}

double printedWholeAmount(double value) {
  // std::round takes halves away from zero; printf-style formatting would round them to
  // even ("2.5" -> "2").
  return std::round(value);
}

QString formatVatRate(double rate) {
  QString text = QString::number(rate, 'f', QLocale::FloatingPointShortest);
  if (std::isfinite(rate) && !text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
  return text;
}

QString formatDateText(const QString& dateText) {
  if (dateText.isNull()) return QStringLiteral("Ngày ... tháng ... năm ...");
  QDateTime when = parseDateTime(dateText.trimmed());
  if (!when.isValid()) when = QDateTime::currentDateTime();
  const QDate day = when.date();
  return QStringLiteral("Ngày %1 tháng %2 năm %3")
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.year());
}

namespace {

const char* const kDigitWords[] = {"không", "một", "hai", "ba", "bốn", "năm", "sáu", "bảy", "tám", "chín"};

QString digitWord(int digit) { return QString::fromUtf8(kDigitWords[digit]); }

// The unit word of a group position counted from the right. The named units end at
// "triệu tỷ" (position 5); higher positions repeat the cycle with one more "tỷ" each
// time around, the way "tỷ tỷ" is said for 10^18.
QString unitWord(qsizetype position) {
  static const QString base[] = {QString(), QStringLiteral("nghìn"), QStringLiteral("triệu")};
  QStringList words;
  if (!base[position % 3].isEmpty()) words << base[position % 3];
  for (qsizetype i = 0; i < position / 3; ++i) words << QStringLiteral("tỷ");
  return words.join(QLatin1Char(' '));
}

}  // namespace

QString doc3ChuSo(int group, bool leading) {
  if (group < 0 || group > 999) return QString();
  if (group == 0 && !leading) return QString();
  const int h = group / 100, t = (group / 10) % 10, u = group % 10;
  QString text;
  if (!(h == 0 && leading)) text += digitWord(h) + QStringLiteral(" trăm ");
  if (t == 1) {
    text += QStringLiteral("mười ");
  } else if (t >= 2) {
    text += digitWord(t) + QStringLiteral(" mươi ");
  } else if (u != 0 && !(leading && h == 0)) {
    text += QStringLiteral("lẻ ");
  }
  if (u == 1 && t >= 2) {
    text += QStringLiteral("mốt");
  } else if (u == 5 && t >= 1) {
    text += QStringLiteral("lăm");
  } else if (u > 0) {
    text += digitWord(u);
  }
  return text.trimmed();
}

QString NumberToTextVN(double amount) {
  if (!std::isfinite(amount) || amount < 1) return QStringLiteral("Không đồng");
  // The whole part as decimal digits straight from the double: no integer type is
  // involved, so amounts of 10^18 and beyond cannot overflow.
  const QString digits = QString::number(std::trunc(amount), 'f', 0);
  const qsizetype groups = (digits.size() + 2) / 3;
  const qsizetype leadingSize = digits.size() - (groups - 1) * 3;
  QString text;
  for (qsizetype g = 0; g < groups; ++g) {
    const qsizetype start = g == 0 ? 0 : leadingSize + (g - 1) * 3;
    const int value = digits.mid(start, g == 0 ? leadingSize : 3).toInt();
    const QString part = doc3ChuSo(value, g == 0);
    if (part.isEmpty()) continue;
    text += part + QLatin1Char(' ') + unitWord(groups - 1 - g) + QLatin1Char(' ');
  }
  text = text.simplified();
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text + QStringLiteral(" đồng.");
}
