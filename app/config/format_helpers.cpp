/*
 * Formats numbers the Vietnamese way by rounding the shortest decimal text of a double and
 * grouping its whole part with dots, and builds the money and date texts from settings read
 * synchronously. It also parses ISO-like date texts, reads lenient numbers from variants and
 * probes the community server. formatVietnameseNumber feeds the trimmed and setting-based
 * formatters, and parseDateTime feeds formatDate.
 */
#include "config/format_helpers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QNetworkRequest>
#include <algorithm>
#include <cmath>

#include "config/async.h"
#include "config/install_settings.h"
#include "config/network.h"
#include "config/settings_cache.h"

// Walks the digits from left to right and puts a "." after a digit whenever the count of digits
// still to its right is a positive multiple of three. For "1234567" a dot follows the 1 (6 left)
// and the 4 (3 left), giving "1.234.567". An empty text gives an empty text.
QString groupDigits(const QString& digits) {
  QString sign;
  QString body = digits;
  if (body.startsWith(QLatin1Char('-'))) {
    sign = QStringLiteral("-");
    body = body.mid(1);
  }
  QString out;
  const qsizetype n = body.size();
  for (qsizetype i = 0; i < n; ++i) {
    out += body[i];
    const qsizetype left = n - i - 1;
    if (left > 0 && left % 3 == 0) out += QLatin1Char('.');
  }
  return sign + out;
}

QString formatVietnameseNumber(double number, int decimals) {
  if (decimals < 0) decimals = 0;
  // NaN and infinities have no decimal text to round, so Qt's own text of the number is returned
  // without grouping.
  if (!std::isfinite(number)) return QString::number(number);
  // Round the decimal text of the number, not its binary value times a power of ten:
  // 1.005 is typed and shown as 1,005 and must round to 1,01 (scaling gives 100.4999...).
  // The shortest text that reads back as the same double is what the user entered.
  const QString shortest = QString::number(std::fabs(number), 'f', QLocale::FloatingPointShortest);
  const qsizetype dot = shortest.indexOf(QLatin1Char('.'));
  QString whole = dot < 0 ? shortest : shortest.left(dot);
  QString fraction = dot < 0 ? QString() : shortest.mid(dot + 1);
  // Only the first dropped digit decides. With 2 decimals, "1.005" keeps "00" and rounds up on the
  // '5'; "1.004" keeps "00" as it is.
  if (fraction.size() > decimals) {
    const bool roundUp = fraction[decimals] >= QLatin1Char('5');  // half away from zero
    fraction.truncate(decimals);
    if (roundUp) {
      QString digits = whole + fraction;
      qsizetype i = digits.size() - 1;
      // The carry runs through whole and fraction together. Rounding 9.995 to 2 decimals turns
      // "999" into "000", then prepends "1" to give "1000", which splits into whole "10" and
      // fraction "00".
      for (; i >= 0 && digits[i] == QLatin1Char('9'); --i) digits[i] = QLatin1Char('0');
      if (i < 0) digits.prepend(QLatin1Char('1'));
      else digits[i] = QChar(digits[i].unicode() + 1);
      whole = digits.left(digits.size() - decimals);
      fraction = digits.right(decimals);
    }
  } else {
    fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
  }
  // A value that rounds to all zeros loses its minus sign. For example, -0.001 with 2 decimals
  // shows as "0,00" and not "-0,00".
  const bool zero = std::all_of(whole.cbegin(), whole.cend(), [](QChar c) { return c == u'0'; }) &&
                    std::all_of(fraction.cbegin(), fraction.cend(), [](QChar c) { return c == u'0'; });
  QString out = (number < 0 && !zero ? QStringLiteral("-") : QString()) + groupDigits(whole);
  if (decimals > 0) out += QLatin1Char(',') + fraction;
  return out;
}

// Trailing zeros are stripped only when a decimal comma is present, so the zeros of the whole part
// stay. 1200.5 with 3 decimals goes from "1.200,500" to "1.200,5", and 1200 goes from "1.200,000"
// to "1.200".
QString formatVietnameseNumberTrimmed(double number, int maxDecimals) {
  QString text = formatVietnameseNumber(number, maxDecimals);
  if (text.contains(QLatin1Char(','))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char(','))) text.chop(1);
  }
  if (text == QStringLiteral("-0")) text = QStringLiteral("0");
  return text;
}

QString formatNumber(double number) {
  return formatVietnameseNumber(number, getDecimalSetting());
}

QString formatMoney(double number) { return formatNumber(number) + getCurrencySync(); }

QString formatCurrency(double number) { return formatVietnameseNumberTrimmed(number, 3) + QStringLiteral("₫"); }

QDateTime parseDateTime(const QString& input) {
  QString text = input.trimmed();
  if (text.isEmpty()) return {};
  // ISO's basic forms ("20250307", "20250307T090500Z") written out in the extended form.
  static const QRegularExpression basic(QStringLiteral(
      "^(\\d{4})(\\d{2})(\\d{2})(?:T(\\d{2})(\\d{2})(\\d{2})?)?(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
  // The basic form "20250307T0905" becomes "2025-03-07T09:05:00", with the missing seconds written
  // as "00". A zone suffix is kept as written.
  if (const auto m = basic.match(text); m.hasMatch()) {
    text = m.captured(1) + u'-' + m.captured(2) + u'-' + m.captured(3);
    if (m.capturedLength(4)) text += u'T' + m.captured(4) + u':' + m.captured(5) + u':' + (m.capturedLength(6) ? m.captured(6) : QStringLiteral("00"));
    if (m.capturedLength(7)) text += m.captured(7);
  }
  // "2025-03-07 09:05:00" and friends: ISO with a blank instead of "T".
  if (text.size() > 10 && text[10] == QLatin1Char(' ')) text[10] = QLatin1Char('T');
  // Tries with milliseconds first, then without them, then as a bare date taken at midnight.
  QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(text, Qt::ISODate);
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
  }
  // A text with a zone ("Z", "+07:00") names a moment: shown as the shop's local time.
  if (dt.isValid() && dt.timeSpec() != Qt::LocalTime) dt = dt.toLocalTime();
  return dt;
}

QString formatDate(const QVariant& value, bool showYear) {
  if (!value.isValid() || value.isNull()) return {};
  QDateTime dt;
  switch (value.typeId()) {
    case QMetaType::QString: {
      dt = parseDateTime(value.toString());
      if (!dt.isValid()) dt = QDateTime::currentDateTime();
      break;
    }
    case QMetaType::QDateTime: dt = value.toDateTime(); break;
    case QMetaType::QDate: dt = QDateTime(value.toDate(), QTime(0, 0)); break;
    default: return {};
  }
  const QString pattern = showYear ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM");
  QLocale locale(getSettingSync(QStringLiteral("locale"), QStringLiteral("vi")));
  // A locale setting that Qt cannot read gives the C locale, and the system locale is used in its
  // place.
  if (locale == QLocale::c()) locale = QLocale();
  return locale.toString(dt, pattern);
}

QString formatDateTimeSave(const QDateTime& time) {
  const QDateTime t = time.isValid() ? time : QDateTime::currentDateTime();
  return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString formatNow() { return formatDateTimeSave(QDateTime::currentDateTime()); }

// Booleans, dates and every other type not listed give 0 rather than Qt's own conversion.
double toDouble(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: return value.toDouble();
    case QMetaType::QString: {
      // QString::toDouble, not the C locale's reader: that one takes "," as a grouping
      // sign and would read the Vietnamese "1,000" (one) as a thousand.
      bool ok = false;
      const double v = value.toString().trimmed().toDouble(&ok);
      return ok ? v : 0;
    }
    default: return 0;
  }
}

QFuture<bool> hasInternet(int connectTimeoutMs, int answerTimeoutMs) {
  const auto root = InstallSettings::value(InstallSettings::kCommunityServerUrl);
  // Without a configured server there is nothing to probe, so the result is false at once.
  if (!root) return readyFuture(false);
  // The root address, whether or not the setting ends with "/".
  QUrl url(*root);
  if (!url.path().endsWith(QLatin1Char('/'))) url.setPath(url.path() + QLatin1Char('/'));
  Network::Options limits;
  limits.connectTimeoutMs = connectTimeoutMs;
  limits.answerTimeoutMs = answerTimeoutMs;
  // The sender follows redirects, so the status checked is that of the final answer. Any other
  // status, a timeout or a failure gives false.
  return Network::send("GET", QNetworkRequest(url), {}, limits).then([](const Network::Reply& reply) {
    return reply.answered && reply.status == 200;
  });
}
