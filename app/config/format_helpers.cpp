#include "config/format_helpers.h"

#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <cmath>

#include "config/install_settings.h"
#include "config/network.h"
#include "config/settings_cache.h"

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
  if (!std::isfinite(number)) return QString::number(number);
  // Round half away from zero on the magnitude, then write the digits.
  const double magnitude = std::fabs(number);
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(magnitude * scale) / scale;
  // Keep the correctly rounded text where scaling would lose precision.
  QString fixed = QString::number(rounded, 'f', decimals);
  if (magnitude * scale > 9e15) fixed = QString::number(magnitude, 'f', decimals);
  const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
  const QString whole = dot < 0 ? fixed : fixed.left(dot);
  const QString fraction = dot < 0 ? QString() : fixed.mid(dot + 1);
  const bool negative = number < 0 && rounded != 0;
  QString out = (negative ? QStringLiteral("-") : QString()) + groupDigits(whole);
  if (!fraction.isEmpty()) out += QLatin1Char(',') + fraction;
  return out;
}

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
  bool ok = false;
  int decimals = getSettingSync(QStringLiteral("format_number_decimal"), QStringLiteral("0")).trimmed().toInt(&ok);
  if (!ok) decimals = 0;
  return formatVietnameseNumber(number, decimals);
}

QString formatMoney(double number) { return formatNumber(number) + getCurrencySync(); }

QString formatCurrency(double number) { return formatVietnameseNumberTrimmed(number, 3) + QStringLiteral("₫"); }

QDateTime parseDateTime(const QString& input) {
  QString text = input.trimmed();
  if (text.isEmpty()) return {};
  // "2025-03-07 09:05:00" and friends: ISO with a blank instead of "T".
  if (text.size() > 10 && text[10] == QLatin1Char(' ')) text[10] = QLatin1Char('T');
  QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(text, Qt::ISODate);
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
  }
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
  if (locale == QLocale::c()) locale = QLocale();
  return locale.toString(dt, pattern);
}

QString formatDateTimeSave(const QDateTime& time) {
  const QDateTime t = time.isValid() ? time : QDateTime::currentDateTime();
  return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString formatNow() { return formatDateTimeSave(QDateTime::currentDateTime()); }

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
      bool ok = false;
      const double v = QLocale::c().toDouble(value.toString().trimmed(), &ok);
      return ok ? v : 0;
    }
    default: return 0;
  }
}

QFuture<bool> hasInternet() {
  auto promise = std::make_shared<QPromise<bool>>();
  QFuture<bool> future = promise->future();
  promise->start();
  const auto root = InstallSettings::value(InstallSettings::kCommunityServerUrl);
  if (!root) {
    promise->addResult(false);
    promise->finish();
    return future;
  }
  QNetworkRequest request(QUrl(*root + QStringLiteral("/")));
  request.setTransferTimeout(3000);
  QNetworkReply* reply = networkManager().get(request);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    promise->addResult(reply->error() == QNetworkReply::NoError && status == 200);
    promise->finish();
    reply->deleteLater();
  });
  return future;
}
