#pragma once

#include <QString>

// Formatting of printed documents (receipts, the sales ledger, label sheets). These differ
// on purpose from the screen formatters of format_helpers.h: amounts are whole numbers
// grouped with ",", the currency comes from the setting alone (no "₫" fallback), and the
// amount in words is what a Vietnamese receipt prints below the totals.

// The amount rounded half away from zero, grouped with "," ("1,234,567"), "-" in front of
// a value below 0 (so -0.4 prints "-0"); with `showCurrency`, " " + the setting
// "currency" (read at every call) when that setting is not blank.
QString formatMoneyPdf(double value, bool showCurrency = true);

// The whole amount that formatMoneyPdf prints for `value`: rounded half away from zero.
// A document that names an amount in words beside its figure reads this one, so the two
// say the same sum.
double printedWholeAmount(double value);

// A VAT rate with at least one decimal: 10 -> "10.0", 8.5 -> "8.5", 0 -> "0.0".
QString formatVatRate(double rate);

// "Ngày dd tháng MM năm yyyy" of a stored or ISO date-time text; a null text gives
// "Ngày ... tháng ... năm ...", a text that does not parse today's date.
QString formatDateText(const QString& dateText);

// The reading of one group of three digits (0 to 999). `leading` is the leftmost group of
// the number, which drops a zero hundreds digit and its "lẻ" ("5" reads "năm", a lower
// "005" reads "không trăm lẻ năm"). A lower group of 0 reads "".
QString doc3ChuSo(int group, bool leading);

// The amount in Vietnamese words, first letter upper case, ending in " đồng.". The
// fraction is cut off, never rounded; anything below 1 (and a value that is not a finite
// number) reads "Không đồng". Past "triệu tỷ" the units go on as "tỷ tỷ", "nghìn tỷ tỷ",
// ..., so every finite amount has a reading and no whole-number type can overflow.
QString NumberToTextVN(double amount);
