#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QVariant>

// Shared formatting of numbers, money and dates, the stored time form of records, and
// the reachability probe. Numbers follow the Vietnamese convention: "." groups
// thousands, "," separates decimals.

// Groups the whole part of `number` with "." and writes `decimals` decimals after ","
// (rounded half away from zero, padded with zeros; decimals < 0 count as 0).
QString formatVietnameseNumber(double number, int decimals);
// The same with at most `maxDecimals` decimals and no trailing zeros.
QString formatVietnameseNumberTrimmed(double number, int maxDecimals);
// Groups a text of digits with "." ("1234567" -> "1.234.567"); a leading "-" is kept.
QString groupDigits(const QString& digits);

// The number with `format_number_decimal` decimals.
QString formatNumber(double number);
// formatNumber followed directly by the currency setting.
QString formatMoney(double number);
// At most three decimals, no trailing zeros, followed by "₫"; reads no setting.
QString formatCurrency(double number);
// "dd/MM/yyyy" (or "dd/MM"); null gives "", an unparsable text the current time, and a
// value that is neither text nor date "" as well.
QString formatDate(const QVariant& value, bool showYear = true);
// The stored time form: local "yyyy-MM-dd HH:mm:ss".
QString formatNow();
QString formatDateTimeSave(const QDateTime& time = QDateTime());
// Parses the usual ISO forms, extended and basic ("20250307T090500"), and the stored time
// form; a text with a zone offset gives that moment in local time. Invalid when it does
// not parse.
QDateTime parseDateTime(const QString& text);
// A lenient number: numbers as they are, texts parsed with "." as decimal point, else 0.
double toDouble(const QVariant& value);

// True exactly when a GET of the community server's root answers 200. The server has
// 3 s to be reached; once reached it has 10 s to answer, so a slow mobile link is not
// taken for "offline". Tests pass shorter limits.
QFuture<bool> hasInternet(int connectTimeoutMs = 3000, int answerTimeoutMs = 10000);
