/*
 * Data-driven Qt tests for the text helpers of AppSettingHelper. Each `_data` slot fills a table
 * of named rows, and its paired slot runs once per row, fetching the columns by name and comparing
 * the helper's output with the expected value. The rows cover search slugs that fold precomposed
 * Vietnamese letters to plain ASCII, SKU codes, reading numbers written with dot grouping and a
 * comma decimal mark, and picking the amount after "Tổng" in a receipt text. They also cover the
 * input formatter that regroups a number field while the user types.
 */
#include <QTest>

#include "config/app_setting_helper.h"
#include "support/test_registry.h"

// QTest::addColumn<T> needs T to be a known metatype, so without this declaration the
// std::optional<QString> column in convertString_data cannot be used.
Q_DECLARE_METATYPE(std::optional<QString>)

class AppSettingHelperTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void searchSlug_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("upper case with marks") << "ĐỖ THỊ ÙT Ỳ" << "do thi ut y";
    QTest::newRow("product name") << "Điện Thoại Samsung" << "dien thoai samsung";
    // Outer blanks are trimmed, but inner runs are not collapsed, so the three spaces between the
    // words stay three.
    QTest::newRow("inner blanks kept, outer trimmed") << "  Ốp   lưng  " << "op   lung";
    // The counts follow the vowel groups in the row. "a" has 17 forms: five tones, then â with six
    // forms and ă with six. "e" has 11 (five tones plus ê's six) and "o" has 17 (five plus ô's six
    // plus ơ's six). "u" has 11 (five plus ư's six), "i" and "y" have five each, and đ folds to d.
    QTest::newRow("every lower letter") << "àáạảãâầấậẩẫăằắặẳẵèéẹẻẽêềếệểễìíịỉĩòóọỏõôồốộổỗơờớợởỡùúụủũưừứựửữỳýỵỷỹđ"
                                        << QString(17, 'a') + QString(11, 'e') + QString(5, 'i') + QString(17, 'o') +
                                               QString(11, 'u') + QString(5, 'y') + "d";
    // Capitals fold to lower-case ASCII with the same counts as the lower-case row, so folding and
    // lower-casing happen together.
    QTest::newRow("every upper letter") << "ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴÈÉẸẺẼÊỀẾỆỂỄÌÍỊỈĨÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠÙÚỤỦŨƯỪỨỰỬỮỲÝỴỶỸĐ"
                                        << QString(17, 'a') + QString(11, 'e') + QString(5, 'i') + QString(17, 'o') +
                                               QString(11, 'u') + QString(5, 'y') + "d";
    // "e" followed by a combining circumflex and acute: not a precomposed letter.
    QTest::newRow("combining marks not folded") << QString("Vie\u0302\u0301t") << QString("vie\u0302\u0301t");
    // Only the Vietnamese letters are mapped: Ç and Ñ are only lower-cased, and digits, spaces and
    // % pass through unchanged.
    QTest::newRow("other letters unchanged") << "Çà Ñ 15%" << "ça ñ 15%";
  }
  void searchSlug() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // createSearchSlug is called as a static member, so the result depends on the input text
    // alone.
    QCOMPARE(AppSettingHelper::createSearchSlug(text), expected);
  }

  void sku_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The SKU folds the marks, upper-cases, and keeps only ASCII letters and digits, so spaces
    // vanish: "Điện thoại iPhone 15" becomes DIENTHOAIIPHONE15.
    QTest::newRow("product") << "Điện thoại iPhone 15" << "DIENTHOAIIPHONE15";
    // Input with nothing but punctuation and blanks gives an empty SKU rather than a placeholder.
    QTest::newRow("punctuation only") << "-- ./,!? --" << "";
    QTest::newRow("empty") << "" << "";
    // Ñ is not one of the folded letters, so it is dropped along with the parentheses and spaces
    // instead of being kept or turned into N.
    QTest::newRow("other non-ASCII letters go") << "Cáp sạc 20W (Ñ)" << "CAPSAC20W";
  }
  void sku() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(AppSettingHelper::createSku(text), expected);
  }

  void unformatNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Dots are grouping and the comma is the decimal mark, so "1.234.567,5" reads as 1234567.5.
    QTest::newRow("grouped with decimals") << "1.234.567,5" << 1234567.5;
    QTest::newRow("grouped") << "1.500.000" << 1500000.0;
    QTest::newRow("negative") << "-12,25" << -12.25;
    // Empty input, input without digits and a bare minus sign all give 0 rather than an error.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
  }
  void unformatNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on two doubles uses a fuzzy comparison, so tiny rounding differences in the parse
    // still pass.
    QCOMPARE(AppSettingHelper::unformatNumber(text), expected);
  }

  void convertString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::newRow("amount then currency") << "Tổng: 1.000.000 VND" << std::optional<QString>("1.000.000");
    // An empty string, not an empty optional, means "Tổng" was found but no amount followed it;
    // here the next word is "tiền", so no number is taken.
    QTest::newRow("word after Tổng") << "Tổng tiền: 500" << std::optional<QString>("");
    // An empty optional means the text has no "Tổng" at all; "Thành tiền" alone does not match.
    QTest::newRow("no match") << "Thành tiền 500.000" << std::optional<QString>();
    QTest::newRow("case ignored, line breaks") << "HÓA ĐƠN\nTỔNG - 250.000\r\n  Cảm ơn"
                                               << std::optional<QString>("250.000");
    QTest::newRow("white space runs folded") << "Tổng:\t 75.000\u00a0\u00a0 VND" << std::optional<QString>("75.000");
  }
  void convertString() {
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, expected);
    // convertString is an instance method, so a temporary helper is built for each row.
    QCOMPARE(AppSettingHelper().convertString(text), expected);
  }

  void numberInput_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("expected");
    // Typing 7 after "123.456" gives the digits 1234567, which are regrouped by threes from the
    // right as 1.234.567.
    QTest::newRow("groups while typing") << 0 << "123.456" << "123.4567" << "1.234.567";
    QTest::newRow("cleared") << 0 << "5" << "" << "";
    // Leading zeros are dropped, so "007" is shown as 7.
    QTest::newRow("leading zeros") << 0 << "0" << "007" << "7";
    // An edit that does not parse is refused, and the old text is shown again with the cursor at
    // its end.
    QTest::newRow("letter keeps old") << 0 << "12" << "12a" << "12";
    // With 0 decimals a comma is never accepted: both "12,5" and "12," come back as 12.
    QTest::newRow("0 decimals: fraction keeps old") << 0 << "12" << "12,5" << "12";
    QTest::newRow("0 decimals: trailing comma dropped") << 0 << "12" << "12," << "12";
    QTest::newRow("decimal typed") << 2 << "12," << "12,5" << "12,5";
    // When decimals are allowed, a trailing comma stays so the user can go on typing the fraction.
    QTest::newRow("trailing comma kept") << 2 << "1.234" << "1.234," << "1.234,";
    // Zeros the user typed after the comma are kept instead of being normalised away.
    QTest::newRow("typed zero decimals kept") << 2 << "1.234,5" << "1.234,50" << "1.234,50";
    QTest::newRow("whole part regrouped") << 2 << "123,5" << "1234,5" << "1.234,5";
    // A fraction longer than the allowed decimals is refused as a whole rather than cut to two
    // digits.
    QTest::newRow("too many decimals keeps old") << 2 << "12,34" << "12,345" << "12,34";
    QTest::newRow("two commas keep old") << 2 << "12,3" << "12,3," << "12,3";
    // Without a comma, a dot is read as grouping even when decimals are allowed, so "1.234" stays
    // a whole number.
    QTest::newRow("no comma with decimals") << 2 << "1.23" << "1.234" << "1.234";
    // 9007199254740991 is 2^53−1, the largest integer a double holds exactly, and its whole part
    // is grouped in full.
    QTest::newRow("long whole part not cut") << 2 << "" << "9007199254740991,5" << "9.007.199.254.740.991,5";
    // One more digit takes the whole part past 2^53−1, so the edit is refused and the old text
    // returned.
    QTest::newRow("past what money holds keeps old") << 2 << "9.007.199.254.740.99" << "9.007.199.254.740.999"
                                                     << "9.007.199.254.740.99";
    QTest::newRow("past what money holds, no decimals") << 0 << "1" << "12345678901234567890" << "1";
    // Text naming infinity is refused like any other letters.
    QTest::newRow("infinity keeps old") << 2 << "1" << "inf" << "1";
  }
  void numberInput() {
    QFETCH(int, decimals);
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, expected);
    const NumberTextInputFormatter formatter(decimals);
    const NumberTextInputFormatter::Value old{oldText, int(oldText.size())};
    // The new value carries its cursor one place before the end. The check below proves that the
    // shown cursor is set by the formatter, at the end of the text it shows.
    const auto shown = formatter.formatEditUpdate(old, {newText, int(newText.size()) - 1});
    QCOMPARE(shown.text, expected);
    // A cleared field is not checked for its cursor position.
    if (!expected.isEmpty()) QCOMPARE(shown.cursor, int(expected.size()));
  }
};

POS_TEST(AppSettingHelperTest)
#include "app_setting_helper_test.moc"
