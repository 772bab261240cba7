/*
 * Tests the settings cache readers, which answer from a snapshot taken by loadSettingsCache rather
 * than from Preferences directly. Preference keys with the setting_ prefix are cached under the
 * name without the prefix, and other keys such as language are left out. Data-driven slots check
 * how getBoolSetting, getDecimalSetting and getFontSizeScale parse stored text, with each row
 * stored through env.setSetting.
 */
#include <QTest>

#include "config/preferences.h"
#include "config/settings_cache.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class SettingsCacheTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void beforeFirstLoadGivesDefaults() {
    TestEnv env;
    // Stored, but not loaded yet: the readers do not see it.
    Preferences::instance().setValue("setting_currency", "USD");
    Preferences::instance().setValue("setting_sound", "1");
    // Before any load, the readers return the given default: an empty string when none is given,
    // false, 0 decimals and a scale of 1.0.
    QCOMPARE(getSettingSync("currency", "₫"), QStringLiteral("₫"));
    QCOMPARE(getCurrencySync(), QStringLiteral("₫"));
    QCOMPARE(getSettingSync("sound"), QString());
    QVERIFY(!getBoolSetting("sound"));
    QCOMPARE(getDecimalSetting(), 0);
    QCOMPARE(getFontSizeScale(), 1.0);
    loadSettingsCache();
    QCOMPARE(getCurrencySync(), QStringLiteral("USD"));
    QVERIFY(getBoolSetting("sound"));
  }

  void loadReplacesWholeCache() {
    TestEnv env;
    Preferences::instance().setValue("setting_a", "1");
    // Empty and absent differ: a stored empty string hides the default.
    Preferences::instance().setValue("setting_b", "");
    Preferences::instance().setValue("language", "en");
    loadSettingsCache();
    QCOMPARE(getSettingSync("a", "x"), QStringLiteral("1"));
    // Stored empty: empty, not the default.
    QCOMPARE(getSettingSync("b", "x"), QString(""));
    // language has no setting_ prefix, so it is not cached and the default comes back.
    QCOMPARE(getSettingSync("language", "x"), QStringLiteral("x"));
    QCOMPARE(getSettingSync("missing", "x"), QStringLiteral("x"));
    Preferences::instance().remove("setting_a");
    QCOMPARE(getSettingSync("a", "x"), QStringLiteral("1"));  // until the next load
    loadSettingsCache();
    // A load rebuilds the cache from scratch, so the removed key now gives the default.
    QCOMPARE(getSettingSync("a", "x"), QStringLiteral("x"));
    QCOMPARE(getSettingSync("b", "x"), QString(""));
    // A value stored as null is cached as empty text.
    Preferences::instance().setValue("setting_c", QVariant());
    loadSettingsCache();
    QCOMPARE(getSettingSync("c", "x"), QString(""));
  }

  void valueOfAnotherKindStopsLoading() {
    TestEnv env;
    Preferences::instance().setValue("setting_a", "1");
    // The list stored under setting_m leaves m uncached, so its default is returned, while a, a
    // plain text value, can still be read.
    Preferences::instance().setValue("setting_m", QStringList{"x", "y"});
    loadSettingsCache();
    QCOMPARE(getSettingSync("a"), QStringLiteral("1"));
    QCOMPARE(getSettingSync("m", "default"), QStringLiteral("default"));
  }

  void boolSetting_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("true") << "true" << true;
    // Only '1' and 'true', in any letter case, count as true. 'yes', empty text and ' true' with a
    // leading space are false, so nothing is trimmed.
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("padded") << " true" << false;
  }
  void boolSetting() {
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    TestEnv env;
    env.setSetting("flag", stored);
    QCOMPARE(getBoolSetting("flag"), expected);
    // A setting that was never stored reads as false.
    QVERIFY(!getBoolSetting("absent"));
  }

  void decimalSetting_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
    // Anything that is not a whole number, including '1.5', gives 0 decimals.
    QTest::newRow("not a number") << "two" << 0;
    QTest::newRow("fraction") << "1.5" << 0;
  }
  void decimalSetting() {
    QFETCH(QString, stored);
    QFETCH(int, expected);
    TestEnv env;
    env.setSetting("format_number_decimal", stored);
    QCOMPARE(getDecimalSetting(), expected);
  }

  void fontSizeScale_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("expected");
    // Four exact lowercase names map to 0.8, 1.0, 1.2 and 1.4. Anything else, including 'Small',
    // gives 1.0, so the match is case sensitive.
    QTest::newRow("small") << "small" << 0.8;
    QTest::newRow("medium") << "medium" << 1.0;
    QTest::newRow("larger") << "larger" << 1.2;
    QTest::newRow("big_larger") << "big_larger" << 1.4;
    QTest::newRow("empty") << "" << 1.0;
    QTest::newRow("unknown") << "huge" << 1.0;
    QTest::newRow("other case") << "Small" << 1.0;
  }
  void fontSizeScale() {
    QFETCH(QString, stored);
    QFETCH(double, expected);
    TestEnv env;
    env.setSetting("font_size", stored);
    QCOMPARE(getFontSizeScale(), expected);
  }
};

POS_TEST(SettingsCacheTest)
#include "settings_cache_test.moc"
