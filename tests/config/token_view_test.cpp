/*
 * Checks how TokenView reads a stored token record into a map with expires_at, expiresIn and
 * isExpired, and how expiresAtFromAnswer derives an expiry moment from a server answer. The record
 * test fixes the replaceable clock just before building the view and clears it just after. Every
 * row is therefore measured against the same now.
 */
#include <QTest>

#include "config/clock.h"
#include "config/token_view.h"
#include "support/test_registry.h"

// The reading of stored token records.
class TokenViewTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void expiryOfAStoredRecord_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QVariant>("expiresAt");
    QTest::addColumn<QVariant>("expiresIn");
    QTest::addColumn<bool>("expired");
    // "now" is 1000 seconds after the epoch.
    QTest::newRow("30 s left") << R"({"access_token": "a", "expires_at": 1030})" << QVariant(1030) << QVariant(30) << false;
    // A record counts as expired once expiresIn is zero or less: 1001 leaves 1 second and is live,
    // while 1000 leaves 0 and is expired.
    QTest::newRow("1 s left") << R"({"expires_at": 1001})" << QVariant(1001) << QVariant(1) << false;
    QTest::newRow("just now") << R"({"expires_at": 1000})" << QVariant(1000) << QVariant(0) << true;
    QTest::newRow("past") << R"({"expires_at": 400})" << QVariant(400) << QVariant(-600) << true;
    // Digits held as text are read as a number, and a real value is cut to its whole part: 1010.9
    // gives 1010 and 10 seconds left.
    QTest::newRow("text") << R"({"expires_at": "1100"})" << QVariant(1100) << QVariant(100) << false;
    QTest::newRow("real cut") << R"({"expires_at": 1010.9})" << QVariant(1010) << QVariant(10) << false;
    // Unreadable or absent expiry gives null fields and counts as expired.
    QTest::newRow("not a number") << R"({"expires_at": "soon"})" << QVariant() << QVariant() << true;
    QTest::newRow("missing") << R"({"access_token": "a"})" << QVariant() << QVariant() << true;
  }
  void expiryOfAStoredRecord() {
    QFETCH(QString, record);
    QFETCH(QVariant, expiresAt);
    QFETCH(QVariant, expiresIn);
    QFETCH(bool, expired);
    // Without an explicit moment the view asks the replaceable clock, never the system's.
    Clock::setSource([] { return qint64(1000999); });
    const QVariantMap view = TokenView::of(JsonUtil::parse(record));
    // An empty source puts the clock back for later tests.
    Clock::setSource({});
    QCOMPARE(view["expires_at"].isNull(), expiresAt.isNull());
    if (!expiresAt.isNull()) QCOMPARE(view["expires_at"].toLongLong(), expiresAt.toLongLong());
    QCOMPARE(view["expiresIn"].isNull(), expiresIn.isNull());
    if (!expiresIn.isNull()) QCOMPARE(view["expiresIn"].toLongLong(), expiresIn.toLongLong());
    QCOMPARE(view["isExpired"].toBool(), expired);
  }

  void lifetimeOfANewToken() {
    // expires_in is added to the given moment, whether it is a number or digits in text: 50 + 7200
    // = 7250 and 50 + 60 = 110. Without expires_in, 3600 is assumed, giving 3650.
    QCOMPARE(TokenView::expiresAtFromAnswer(Json{{"expires_in", 7200}}, 50), 7250);
    QCOMPARE(TokenView::expiresAtFromAnswer(Json{{"expires_in", "60"}}, 50), 110);
    QCOMPARE(TokenView::expiresAtFromAnswer(Json{{"access_token", "a"}}, 50), 3650);
  }
};

POS_TEST(TokenViewTest)
#include "token_view_test.moc"
