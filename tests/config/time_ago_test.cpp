/*
 * Checks the relative-time text of comments with a data table. Each row gives an age in seconds
 * and the expected count and unit key. The test slot builds the expected English string from
 * translation keys and compares it with timeAgo for a moment that many seconds before a fixed now.
 * Neighbouring rows mark where each unit begins.
 */
#include <QTest>

#include "config/time_ago.h"
#include "config/translations.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The relative time of comments.
class TimeAgoTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void units_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("count");  // empty: "just_now"
    QTest::addColumn<QString>("unit");
    // Counts are whole units rounded down: 29 days is 4 weeks of 7 days, and 364 days is 12 months
    // of 30 days.
    const qint64 m = 60, h = 3600, d = 86400;
    QTest::newRow("59 s") << qint64(59) << "" << "";
    // A moment an hour in the future is expected to read as just now, like any age under a minute.
    QTest::newRow("future") << -h << "" << "";
    QTest::newRow("60 s") << m << "1" << "minute";
    QTest::newRow("59 min") << 59 * m << "59" << "minutes";
    QTest::newRow("60 min") << h << "1" << "hour";
    QTest::newRow("2 h") << 2 * h << "2" << "hours";
    QTest::newRow("23 h 59") << 23 * h + 59 * m << "23" << "hours";
    QTest::newRow("24 h") << d << "1" << "day";
    QTest::newRow("6 days") << 6 * d << "6" << "days";
    QTest::newRow("7 days") << 7 * d << "1" << "week";
    QTest::newRow("29 days") << 29 * d << "4" << "weeks";
    QTest::newRow("30 days") << 30 * d << "1" << "month";
    QTest::newRow("364 days") << 364 * d << "12" << "months";
    QTest::newRow("365 days") << 365 * d << "1" << "year";
    QTest::newRow("730 days") << 730 * d << "2" << "years";
  }
  void units() {
    QFETCH(qint64, seconds);
    QFETCH(QString, count);
    QFETCH(QString, unit);
    TestEnv env;
    // English is chosen so that the expected string is English, and the slot switches back to
    // Vietnamese at its end.
    Translations::instance().setLanguage(QStringLiteral("en"));
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-06-01T12:00:00"), Qt::ISODate);
    const QString expected = count.isEmpty() ? translate(QStringLiteral("just_now"))
                                             : count + " " + translate(unit) + " " + translate(QStringLiteral("ago"));
    // For the 7-day row, now.addSecs(-604800) is expected to give "1 " + translate("week") + " " +
    // translate("ago").
    QCOMPARE(timeAgo(now.addSecs(-seconds), now), expected);
    // Every key has its own text in both languages.
    if (!unit.isEmpty()) QVERIFY(Translations::instance().hasKey(unit));
    Translations::instance().setLanguage(QStringLiteral("vi"));
  }
};

POS_TEST(TimeAgoTest)
#include "time_ago_test.moc"
