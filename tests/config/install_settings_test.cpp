/*
 * Checks how installation settings come from the installation.json file that TestEnv places in its
 * folder. Values are trimmed and turned to text, and empty or absent ones count as missing with a
 * message naming the key and the file. A file that is absent, not JSON, not an object or nested
 * too deep leaves every key missing, while brackets inside quoted texts do not count as nesting.
 * Each hand-written file is followed by InstallSettings::reload() before any value is read.
 */
#include <QFile>
#include <QTest>

#include "config/install_settings.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class InstallSettingsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void valuesAndMissingOnes() {
    TestEnv env;
    // The URL has spaces on both sides and the port is a JSON number, so the checks below cover
    // trimming and number-to-text conversion; the empty key must read as no value.
    env.setInstallSettings({{"pos_api_base_url", " https://pos.test "}, {"smtp_port", 587}, {"helper_app_key", ""}});
    QCOMPARE(InstallSettings::value(InstallSettings::kPosApiBaseUrl), std::optional<QString>("https://pos.test"));
    QCOMPARE(InstallSettings::value(InstallSettings::kSmtpPort), std::optional<QString>("587"));
    QVERIFY(!InstallSettings::value(InstallSettings::kHelperAppKey));
    QVERIFY(!InstallSettings::value(InstallSettings::kCommunityServerUrl));
    QCOMPARE(InstallSettings::valueOr(InstallSettings::kCommunityServerUrl, "x"), QStringLiteral("x"));

    // missing() fails (status false) with a message that names both the key and the settings file
    // path.
    const NotifyBack result = InstallSettings::missing(InstallSettings::kCommunityServerUrl);
    QVERIFY(!result.status);
    QVERIFY(result.message.contains("community_server_url"));
    QVERIFY(result.message.contains(InstallSettings::filePath()));
  }

  void absentOrBrokenFileGivesNothing_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{ pos_api_base_url: ");
    QTest::newRow("not an object") << QByteArray("[\"https://pos.test\"]");
    // Deeper than any copy of it could recurse: refused before anything reads it.
    QTest::newRow("nested 44000 levels") << QByteArray("{\"pos_api_base_url\": \"https://pos.test\", \"x\": ") +
                                                QByteArray(44000, '[') + QByteArray(44000, ']') + "}";
  }
  void absentOrBrokenFileGivesNothing() {
    QFETCH(QByteArray, content);
    TestEnv env;
    // The empty row writes nothing, so it covers the case of no file at all.
    if (!content.isEmpty()) {
      QFile file(env.path("installation.json"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    // Rereads the settings so the file just written, or its absence, is what value() sees.
    InstallSettings::reload();
    QVERIFY(!InstallSettings::value(InstallSettings::kPosApiBaseUrl));
    QVERIFY(!InstallSettings::missingMessage(InstallSettings::kPosApiBaseUrl).isEmpty());
  }

  // Only real nesting counts against the depth limit, not brackets inside texts.
  void bracketsInTextsAreNoNesting() {
    TestEnv env;
    QFile file(env.path("installation.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An escaped quote inside the text does not end it.
    file.write(QByteArray("{\"helper_app_key\": \"\\\"") + QByteArray(1000, '[') +
               "\", \"pos_api_base_url\": \"https://pos.test\"}");
    // Closing flushes the bytes to disk before reload() reads them.
    file.close();
    InstallSettings::reload();
    // The URL comes after 1000 brackets that sit inside a text, so reading it shows the whole file
    // was accepted.
    QCOMPARE(InstallSettings::value(InstallSettings::kPosApiBaseUrl), std::optional<QString>("https://pos.test"));
  }
};

POS_TEST(InstallSettingsTest)
#include "install_settings_test.moc"
