/*
 * Table-driven tests of the AccountRequests helpers: accountErrorText picks a message out of an
 * account server error body, grantErrorText does the same for a token grant error body, and
 * encodeForm builds a url-encoded form. The rows trace each fallback order down to the raw body or
 * the fixed "Unknown error".
 */
#include <QTest>

#include "modules/users/services/account_requests.h"
#include "support/test_registry.h"

using namespace AccountRequests;

class AccountRequestsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void accountErrorText_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // Only the first entry of the errors map counts, in the body's order, and only its first item.
    QTest::newRow("first item of the first errors entry") << QByteArray(R"({"errors":{"email":["taken","bad"],"x":["y"]}})") << "taken";
    QTest::newRow("empty list") << QByteArray(R"({"errors":{"email":[]}})") << "Unknown error";
    QTest::newRow("entry not a list") << QByteArray(R"({"errors":{"email":"taken"}})") << "Unknown error";
    // A number item is turned into its text.
    QTest::newRow("number item as its text") << QByteArray(R"({"errors":{"code":[42]}})") << "42";
    // An empty errors map falls back to the raw body, while an errors list falls through to
    // message.
    QTest::newRow("empty errors map: raw body") << QByteArray(R"({"errors":{},"message":"m"})") << R"({"errors":{},"message":"m"})";
    QTest::newRow("errors a list: message") << QByteArray(R"({"errors":["a"],"message":"m"})") << "m";
    QTest::newRow("only message") << QByteArray(R"({"message":"Sai mật khẩu"})") << "Sai mật khẩu";
    // A null message or an empty object gives the fixed text, but a message of the wrong type
    // gives the raw body.
    QTest::newRow("message null") << QByteArray(R"({"message":null})") << "Unknown error";
    QTest::newRow("nothing") << QByteArray(R"({})") << "Unknown error";
    QTest::newRow("message not a text: raw body") << QByteArray(R"({"message":5})") << R"({"message":5})";
    QTest::newRow("not JSON: raw body") << QByteArray("<html>502</html>") << "<html>502</html>";
  }
  void accountErrorText() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(AccountRequests::accountErrorText(body), expected);
  }

  void grantErrorText_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // error_description wins whatever its position in the body.
    QTest::newRow("error_description before message") << QByteArray(R"({"message":"m","error_description":"d"})") << "d";
    QTest::newRow("null description: message") << QByteArray(R"({"error_description":null,"message":"m"})") << "m";
    QTest::newRow("neither: raw body") << QByteArray(R"({"error":"x"})") << R"({"error":"x"})";
    QTest::newRow("not a text: raw body") << QByteArray(R"({"error_description":["d"]})") << R"({"error_description":["d"]})";
    QTest::newRow("not JSON: raw body") << QByteArray("Bad Gateway") << "Bad Gateway";
  }
  void grantErrorText() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(AccountRequests::grantErrorText(body), expected);
  }

  void formValuesAreEncodedOneByOne() {
    const QByteArray body = encodeForm({{"password", "a+b c&d=é"}, {"scope", "*"}});
    // Each value is percent-encoded on its own: '&' and '=' can no longer split fields, '*'
    // becomes %2A, and é is sent as its UTF-8 bytes.
    QCOMPARE(body, QByteArray("password=a%2Bb%20c%26d%3D%C3%A9&scope=%2A"));
  }
};

POS_TEST(AccountRequestsTest)
#include "account_requests_test.moc"
