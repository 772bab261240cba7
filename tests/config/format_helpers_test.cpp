/*
 * Tests for the number, money, date, conversion and connectivity helpers. Most slots build a
 * TestEnv so that format_number_decimal, currency and locale can be set per row. Without a stored
 * setting a number shows no decimals, dots between groups and a comma decimal mark, and money gets
 * a ₫ suffix. hasInternet is run against local servers that answer with a chosen status, refuse,
 * stay silent, or answer slowly.
 */
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include "config/format_helpers.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class FormatHelpersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void formatNumberFollowsDecimalSetting_data() {
    QTest::addColumn<QString>("decimals");  // stored setting, empty text means "not stored"
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");
    // Rounding is half away from zero: 1234567.5 becomes 1.234.568 and -2.5 becomes -3, while -0.4
    // becomes 0 with no minus sign.
    QTest::newRow("0 rounds half up") << "0" << 1234567.5 << "1.234.568";
    QTest::newRow("not stored") << QString() << 1500.0 << "1.500";
    QTest::newRow("2 pads") << "2" << 1234.5 << "1.234,50";
    QTest::newRow("negative") << "0" << -1234567.0 << "-1.234.567";
    QTest::newRow("negative half away from zero") << "0" << -2.5 << "-3";
    QTest::newRow("negative rounds to zero") << "0" << -0.4 << "0";
    QTest::newRow("small") << "0" << 999.0 << "999";
    // As binary doubles, 1.005 and 2.675 lie just below the tie, yet the expected results round
    // up, so plain double rounding would give 1,00 and 2,67.
    QTest::newRow("decimal tie 1.005") << "2" << 1.005 << "1,01";
    QTest::newRow("decimal tie 2.675") << "2" << 2.675 << "2,68";
    // 999.999 rounds to 1000.00, and the carry must reach the grouping, giving 1.000,00.
    QTest::newRow("carry into whole part") << "2" << 999.999 << "1.000,00";
    // A stored setting that is not a number counts as 0 decimals, so 12.6 shows as 13.
    QTest::newRow("not a number setting") << "abc" << 12.6 << "13";
    // 1e15 is exact in a double, so every group comes out as zeros.
    QTest::newRow("large") << "0" << 1e15 << "1.000.000.000.000.000";
  }
  void formatNumberFollowsDecimalSetting() {
    QFETCH(QString, decimals);
    QFETCH(double, number);
    QFETCH(QString, expected);
    TestEnv env;
    if (!decimals.isEmpty()) env.setSetting("format_number_decimal", decimals);
    QCOMPARE(formatNumber(number), expected);
  }

  void formatMoneyAndCurrency() {
    TestEnv env;
    QCOMPARE(formatMoney(1500000), QStringLiteral("1.500.000₫"));
    QCOMPARE(formatCurrency(1234.5), QStringLiteral("1.234,5₫"));
    // The currency setting is appended exactly as stored: empty means no suffix, and " USD" keeps
    // its leading space.
    env.setSetting("currency", "");
    QCOMPARE(formatMoney(1000), QStringLiteral("1.000"));
    env.setSetting("currency", " USD");
    env.setSetting("format_number_decimal", "2");
    QCOMPARE(formatMoney(1000), QStringLiteral("1.000,00 USD"));
    // The currency form reads no setting: at most three decimals, no trailing zeros.
    QCOMPARE(formatCurrency(1234.5), QStringLiteral("1.234,5₫"));
    QCOMPARE(formatCurrency(0.12345), QStringLiteral("0,123₫"));
    QCOMPARE(formatCurrency(-1500000), QStringLiteral("-1.500.000₫"));
  }

  void formatDate_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("showYear");
    QTest::addColumn<QString>("expected");
    // Worked out when the rows are built, because text that cannot be read as a date is expected
    // to show the current date.
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    QTest::newRow("stored form") << QVariant("2025-03-07 09:05:00") << true << "07/03/2025";
    QTest::newRow("without year") << QVariant("2025-03-07 09:05:00") << false << "07/03";
    QTest::newRow("ISO with T") << QVariant("2025-03-07T23:59:59") << true << "07/03/2025";
    QTest::newRow("date only") << QVariant("2025-12-31") << true << "31/12/2025";
    QTest::newRow("date-time value") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 0))) << true << "29/02/2024";
    QTest::newRow("basic date") << QVariant("20250307") << true << "07/03/2025";
    QTest::newRow("basic date-time") << QVariant("20250307T090500") << true << "07/03/2025";
    // A zone offset names a moment, shown in local time (whatever zone the test runs in).
    const auto local = [](const QDateTime& utc) { return utc.toLocalTime().toString("dd/MM/yyyy"); };
    // 03:00 at +07:00 is 20:00 UTC on the 6th, which is then shown in the zone of the machine
    // running the test.
    QTest::newRow("offset") << QVariant("2025-03-07T03:00:00+07:00") << true
                            << local(QDateTime(QDate(2025, 3, 6), QTime(20, 0), Qt::UTC));
    // 23:30 at -12:00 is 11:30 UTC on the 8th, so the shown day can move forward across midnight.
    QTest::newRow("offset across midnight") << QVariant("2025-03-07T23:30:00-12:00") << true
                                            << local(QDateTime(QDate(2025, 3, 8), QTime(11, 30), Qt::UTC));
    QTest::newRow("basic with zone") << QVariant("20250307T090500Z") << true
                                     << local(QDateTime(QDate(2025, 3, 7), QTime(9, 5), Qt::UTC));
    QTest::newRow("unparsable text is today") << QVariant("not a date") << true << today;
    // Only text or a date-time is read as a date: a plain number, an invalid variant and a null
    // variant all give empty text, not today.
    QTest::newRow("number") << QVariant(20250307) << true << "";
    QTest::newRow("absent") << QVariant() << true << "";
    // QVariant built from a QMetaType is a null value of that type, like a NULL column read from
    // the database.
    QTest::newRow("database null") << QVariant(QMetaType::fromType<QString>()) << true << "";
  }
  void formatDate() {
    QFETCH(QVariant, value);
    QFETCH(bool, showYear);
    QFETCH(QString, expected);
    TestEnv env;
    QCOMPARE(::formatDate(value, showYear), expected);
  }

  void formatDateUnknownLocaleFallsBack() {
    TestEnv env;
    env.setSetting("locale", "zz_not_a_locale");
    // An unknown locale falls back to the dd/MM/yyyy form rather than failing.
    QCOMPARE(::formatDate(QVariant("2025-03-07 09:05:00")), QStringLiteral("07/03/2025"));
  }

  void storedTimeForm() {
    QCOMPARE(formatDateTimeSave(QDateTime(QDate(2025, 3, 7), QTime(9, 5))), QStringLiteral("2025-03-07 09:05:00"));
    // The time's own fields, no conversion between zones, no fraction.
    QCOMPARE(formatDateTimeSave(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58, 999), Qt::UTC)),
             QStringLiteral("2025-12-31 23:59:58"));
    const QRegularExpression form("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$");
    // The saved text drops milliseconds, so the lower bound is one second back with its
    // milliseconds cut. Every fresh stamp must parse to a time between that bound and now.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    for (const QString& now : {formatDateTimeSave(), formatNow()}) {
      QVERIFY2(form.match(now).hasMatch(), qPrintable(now));
      const QDateTime parsed = parseDateTime(now);
      QVERIFY(parsed >= before.addMSecs(-before.time().msec()) && parsed <= QDateTime::currentDateTime());
    }
    QCOMPARE(parseDateTime("2025-03-07 09:05:00"), QDateTime(QDate(2025, 3, 7), QTime(9, 5)));
    // parseDateTime reads only the stored yyyy-MM-dd HH:mm:ss form; a dd/MM/yyyy date gives an
    // invalid QDateTime.
    QVERIFY(!parseDateTime("07/03/2025").isValid());
  }

  void toDouble_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("absent") << QVariant() << 0.0;
    QTest::newRow("int") << QVariant(42) << 42.0;
    QTest::newRow("long long") << QVariant(qlonglong(5000000000)) << 5e9;
    QTest::newRow("double") << QVariant(1.25) << 1.25;
    QTest::newRow("text") << QVariant("12.5") << 12.5;
    // Text is read with a dot as the decimal point, and blanks around it are allowed.
    QTest::newRow("text with blanks") << QVariant(" -3.5 ") << -3.5;
    // Any comma makes the text unreadable, so both the decimal comma and the grouping comma give 0
    // instead of 1.5 or 1000.
    QTest::newRow("text with comma") << QVariant("1,5") << 0.0;
    QTest::newRow("grouped text") << QVariant("1,000") << 0.0;
    QTest::newRow("not a number") << QVariant("abc") << 0.0;
    QTest::newRow("empty text") << QVariant("") << 0.0;
    // Only numbers and numeric text convert: a bool or a list gives 0, not 1.
    QTest::newRow("bool") << QVariant(true) << 0.0;
    QTest::newRow("list") << QVariant(QVariantList{1}) << 0.0;
  }
  void toDouble() {
    QFETCH(QVariant, value);
    QFETCH(double, expected);
    QCOMPARE(::toDouble(value), expected);
  }

  void hasInternet_data() {
    QTest::addColumn<QString>("server");  // "open", "closed", "silent" or "missing"
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("expected");
    QTest::newRow("200") << "open" << 200 << true;
    QTest::newRow("404") << "open" << 404 << false;
    QTest::newRow("500") << "open" << 500 << false;
    // server.mid(4) appends whatever follows "open", so this URL ends in a slash and the request
    // path must still be exactly "/".
    QTest::newRow("root with slash") << "open/" << 200 << true;
    QTest::newRow("closed port") << "closed" << 0 << false;
    QTest::newRow("connection never answered") << "silent" << 0 << false;
    QTest::newRow("slow answer once connected") << "slow" << 200 << true;
    QTest::newRow("no installation setting") << "missing" << 0 << false;
  }
  void hasInternet() {
    QFETCH(QString, server);
    QFETCH(int, status);
    QFETCH(bool, expected);
    TestEnv env;
    FakeServer fake;
    fake.reply("/", status, {});
    // The silent and slow servers are built for every row but used only where that row chooses
    // them.
    QTcpServer silent;  // takes the connection, never answers: the answer limit ends it
    // Answers after longer than the connection limit: once connected, that is no failure.
    RawServer slow({{600, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}});
    if (server.startsWith("open"))
      env.setInstallSettings({{"community_server_url", fake.baseUrl() + server.mid(4)}});
    else if (server == "silent") {
      QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
      env.setInstallSettings({{"community_server_url", QString("http://127.0.0.1:%1").arg(silent.serverPort())}});
    } else if (server == "slow") {
      env.setInstallSettings({{"community_server_url", slow.baseUrl()}});
    } else if (server == "closed")
      env.setInstallSettings({{"community_server_url", QString("http://127.0.0.1:%1").arg(FakeServer::closedPort())}});
    else
      env.setInstallSettings({});
    // By the comments above, 200 is the connection limit and 1500 the answer limit: the slow
    // server's 600 lies between them and still passes, while the silent server runs into the 1500
    // limit.
    QFuture<bool> future = ::hasInternet(200, 1500);
    // The wait is far longer than both limits, so a row fails on a wrong result rather than on a
    // timeout.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
    QCOMPARE(future.result(), expected);
    if (server.startsWith("open")) {
      // Exactly one GET to "/" means the check neither retries nor follows another path.
      QCOMPARE(fake.requests().size(), 1);
      QCOMPARE(fake.lastRequest().method, QStringLiteral("GET"));
      QCOMPARE(fake.lastRequest().path, QStringLiteral("/"));
    }
  }
};

POS_TEST(FormatHelpersTest)
#include "format_helpers_test.moc"
