/*
 * Data-driven Qt tests fix the exact text produced by the print formatting helpers: money with
 * grouping and an optional currency suffix, VAT rates, Vietnamese date lines, amounts read out in
 * Vietnamese words, and the reading of one three-digit group. Each _data slot declares columns and
 * rows. Its matching slot fetches one row per run and compares the helper's output with the
 * expected string. The money rows store the currency setting only when the row's currency is not
 * null, so a null QString stands for a setting that was never stored.
 */
#include <QDate>
#include <QTest>
#include <limits>

#include "config/print_format.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class PrintFormatTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void formatMoneyPdf_data() {
    QTest::addColumn<QString>("currency");  // null: the setting is not stored
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("showCurrency");
    QTest::addColumn<QString>("expected");
    // 1234567.4 rounds to 1234567 and is grouped by threes with commas. The currency follows after
    // one space only when showCurrency is true.
    QTest::newRow("grouped, currency") << "VND" << 1234567.4 << true << "1,234,567 VND";
    QTest::newRow("without currency") << "VND" << 1234567.4 << false << "1,234,567";
    QTest::newRow("negative, no setting") << QString() << -1500.0 << true << "-1,500";
    QTest::newRow("three digits") << QString() << 999.0 << true << "999";
    // A currency made only of spaces adds no suffix and no trailing space, like an empty one, and
    // no default sign stands in for either.
    QTest::newRow("blank currency") << "   " << 1000.0 << true << "1,000";
    QTest::newRow("no fallback sign") << "" << 1000.0 << true << "1,000";
    // The rounding rows expect halves to move away from zero: 2.5 to 3, 1234.5 to 1,235 and -2.5
    // to -3, never to the even neighbour.
    QTest::newRow("half away from zero") << "VND" << 2.5 << false << "3";
    QTest::newRow("half, even neighbour") << "VND" << 1234.5 << false << "1,235";
    QTest::newRow("negative half") << QString() << -2.5 << true << "-3";
    QTest::newRow("below a half") << QString() << 0.4 << true << "0";
    // -0.4 rounds to a negative zero, and its sign is expected to survive into the text as -0.
    QTest::newRow("negative below a half keeps its sign") << QString() << -0.4 << true << "-0";
    QTest::newRow("zero with currency") << "VND" << 0.0 << true << "0 VND";
    // 1e15 is still exact in a double, so all sixteen digits are expected, split into six
    // comma-separated groups.
    QTest::newRow("large") << QString() << 1e15 << true << "1,000,000,000,000,000";
  }
  void formatMoneyPdf() {
    QFETCH(QString, currency);
    QFETCH(double, value);
    QFETCH(bool, showCurrency);
    QFETCH(QString, expected);
    TestEnv env;
    // Skipping setSetting for a null currency leaves the setting unstored, which is the case the
    // no-setting rows cover.
    if (!currency.isNull()) env.setSetting("currency", currency);
    QCOMPARE(::formatMoneyPdf(value, showCurrency), expected);
  }

  // The currency is read at every call, not remembered.
  void formatMoneyPdfFollowsTheSetting() {
    TestEnv env;
    env.setSetting("currency", "VND");
    // Called with one argument, the result carries the currency, so showCurrency defaults to
    // showing it.
    QCOMPARE(::formatMoneyPdf(5), QStringLiteral("5 VND"));
    env.setSetting("currency", "USD");
    QCOMPARE(::formatMoneyPdf(5), QStringLiteral("5 USD"));
  }

  void formatVatRate_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("expected");
    // A whole rate keeps one decimal (10.0) while 8.25 keeps two, so the output is not a fixed
    // precision.
    QTest::newRow("whole") << 10.0 << "10.0";
    QTest::newRow("half") << 8.5 << "8.5";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("two decimals") << 8.25 << "8.25";
  }
  void formatVatRate() {
    QFETCH(double, rate);
    QFETCH(QString, expected);
    QCOMPARE(::formatVatRate(rate), expected);
  }

  void formatDateText_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Unparsable and empty input fall back to the current date in the same layout, with quoted
    // literal words and a zero-padded day and month.
    const QString today = QDate::currentDate().toString("'Ngày 'dd' tháng 'MM' năm 'yyyy");
    // A null input gives the placeholder line with dots, while an empty string falls back to
    // today.
    QTest::newRow("absent") << QString() << "Ngày ... tháng ... năm ...";
    QTest::newRow("stored form") << "2025-03-07 14:05:00" << "Ngày 07 tháng 03 năm 2025";
    QTest::newRow("date only") << "2024-12-31" << "Ngày 31 tháng 12 năm 2024";
    // The time, seconds and milliseconds are ignored. Only the date fields reach the text.
    QTest::newRow("iso") << "2025-11-02T08:30:00.123" << "Ngày 02 tháng 11 năm 2025";
    QTest::newRow("unparsable") << "abc" << today;
    QTest::newRow("empty") << "" << today;
  }
  void formatDateText() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(::formatDateText(input), expected);
  }

  void numberToText_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // Every nonzero reading starts with a capital letter and ends in 'đồng.' with a full stop.
    QTest::newRow("5") << 5.0 << "Năm đồng.";
    QTest::newRow("10,000") << 10000.0 << "Mười nghìn đồng.";
    // A zero hundreds digit inside a lower group is read as 'không trăm', and a zero tens digit
    // before a units digit is read as 'lẻ'.
    QTest::newRow("1,005") << 1005.0 << "Một nghìn không trăm lẻ năm đồng.";
    QTest::newRow("1,000,000") << 1e6 << "Một triệu đồng.";
    QTest::newRow("2,500,000") << 2.5e6 << "Hai triệu năm trăm nghìn đồng.";
    QTest::newRow("1,000,001") << 1000001.0 << "Một triệu không trăm lẻ một đồng.";
    QTest::newRow("1,234,567,891") << 1234567891.0
                                   << "Một tỷ hai trăm ba mươi bốn triệu năm trăm sáu mươi bảy nghìn tám trăm chín "
                                      "mươi mốt đồng.";
    QTest::newRow("1,000,000,000") << 1e9 << "Một tỷ đồng.";
    QTest::newRow("110") << 110.0 << "Một trăm mười đồng.";
    QTest::newRow("20") << 20.0 << "Hai mươi đồng.";
    QTest::newRow("15") << 15.0 << "Mười lăm đồng.";
    // From twenty up, a units 1 is read 'mốt' (21), while eleven keeps 'một' and fifteen uses
    // 'lăm'.
    QTest::newRow("21") << 21.0 << "Hai mươi mốt đồng.";
    QTest::newRow("11") << 11.0 << "Mười một đồng.";
    QTest::newRow("105") << 105.0 << "Một trăm lẻ năm đồng.";
    // The fraction is cut, not rounded, so 1999.99 reads as 1999.
    QTest::newRow("fraction cut") << 1999.99 << "Một nghìn chín trăm chín mươi chín đồng.";
    // Zero, negatives, amounts below one and NaN all give 'Không đồng' with no full stop.
    QTest::newRow("zero") << 0.0 << "Không đồng";
    QTest::newRow("negative") << -5000.0 << "Không đồng";
    QTest::newRow("below one") << 0.4 << "Không đồng";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "Không đồng";
    // 2e15 is two million 'tỷ'. Above 'tỷ', the unit names start again and are followed by 'tỷ'.
    QTest::newRow("triệu tỷ") << 2e15 << "Hai triệu tỷ đồng.";
    // Past the named units the cycle repeats with one more "tỷ".
    QTest::newRow("10^18") << 1e18 << "Một tỷ tỷ đồng.";
    QTest::newRow("2 x 10^21") << 2e21 << "Hai nghìn tỷ tỷ đồng.";
  }
  void numberToText() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(NumberToTextVN(amount), expected);
  }

  // Largest double: a reading without overflow, every group named.
  void hugeAmountsReadWithoutOverflow() {
    // The largest double is about 1.797e308, so its reading must start with the leading group 179.
    // Infinity is refused in the same way as NaN.
    const QString text = NumberToTextVN(std::numeric_limits<double>::max());
    QVERIFY(text.startsWith("Một trăm bảy mươi chín"));
    QVERIFY(text.endsWith(" đồng."));
    QVERIFY(NumberToTextVN(std::numeric_limits<double>::infinity()) == "Không đồng");
  }

  void doc3ChuSo_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("leading");
    QTest::addColumn<QString>("expected");
    // With leading true the group is read bare, as the first group of a number. With leading false
    // it is read as an inner group, so 5 gains 'không trăm lẻ'.
    QTest::newRow("leading 5") << 5 << true << "năm";
    QTest::newRow("lower 005") << 5 << false << "không trăm lẻ năm";
    // An inner group of zero gives empty text, so groups of all zeros add no words.
    QTest::newRow("lower 000") << 0 << false << "";
    QTest::newRow("41") << 41 << true << "bốn mươi mốt";
    // 54 keeps 'bốn' for its units 4, while 41 turns its units 1 into 'mốt'.
    QTest::newRow("54") << 54 << true << "năm mươi bốn";
    QTest::newRow("lower 010") << 10 << false << "không trăm mười";
    QTest::newRow("999") << 999 << true << "chín trăm chín mươi chín";
  }
  void doc3ChuSo() {
    QFETCH(int, group);
    QFETCH(bool, leading);
    QFETCH(QString, expected);
    QCOMPARE(::doc3ChuSo(group, leading), expected);
  }
};

POS_TEST(PrintFormatTest)
#include "print_format_test.moc"
