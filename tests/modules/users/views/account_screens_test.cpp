/*
 * Widget tests of the account screens, driven through a Navigator that holds the users and connect
 * routes. The validator rows call the users:: form checks directly and compare their error text.
 * The screen tests push routes, type into named QLineEdits and click named buttons. They wait with
 * QTRY_ for the asynchronous FakeServer answers, then check the route on top, the stack depth and
 * what SecureStore keeps.
 */
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "config/preferences.h"
#include "config/secure_store.h"
#include "config/translations.h"
#include "modules/connects/connect_routes.h"
#include "modules/connects/views/index_screen.h"
#include "modules/users/services/account_form_checks.h"
#include "modules/users/users_routes.h"
#include "modules/users/views/register_screen.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

namespace {
// Merged so that the connect pages and the user pages can sit on one stack.
RouteTable accountRoutes() {
  RouteTable routes = UsersRoutes::routes();
  mergeRoutes(routes, ConnectRoutes::routes());
  return routes;
}

// Two translated keys joined by a blank, the form the login errors take; register errors use
// single keys.
QString tr2(const char* a, const char* b) { return translate(a) + QLatin1Char(' ') + translate(b); }

// No clock is pinned here, so the record expires an hour after the real current time.
QString freshToken() {
  return QStringLiteral(R"({"access_token":"T","refresh_token":null,"expires_at":%1})")
      .arg(QDateTime::currentSecsSinceEpoch() + 3600);
}

// A real 40x20 PNG, so the register screen can decode the captcha image; its width is checked
// later.
QByteArray pngBase64() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toBase64();
}

void setText(QWidget* screen, const char* name, const QString& text) {
  auto* field = screen->findChild<QLineEdit*>(QString::fromLatin1(name));
  QVERIFY2(field, name);
  field->setText(text);
}
}  // namespace

class AccountScreensTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void validators_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("expected");
    using users::RegisterField;
    const QString none;
    // Login checks do not trim: a username of blanks passes, and " 12345" counts as six
    // characters.
    QTest::newRow("login name empty") << users::loginUsernameError("") << tr2("username", "required");
    QTest::newRow("login name of blanks") << users::loginUsernameError("  ") << none;
    QTest::newRow("login password empty") << users::loginPasswordError("") << tr2("password", "required");
    QTest::newRow("login password 5") << users::loginPasswordError("12345") << tr2("password", "min_length");
    QTest::newRow("login password blanks count") << users::loginPasswordError(" 12345") << none;
    // Register checks trim first: "  Lan A  " keeps 5 characters and passes, " Lan " keeps 3 and "
    // 12345 " keeps 5, and both fail.
    QTest::newRow("full name 5 within blanks") << users::registerFieldError(RegisterField::FullName, "  Lan A  ") << none;
    QTest::newRow("full name 4") << users::registerFieldError(RegisterField::FullName, " Lan ") << translate("min_chars");
    QTest::newRow("password 6 trimmed") << users::registerFieldError(RegisterField::Password, " 12345 ") << translate("min_chars");
    QTest::newRow("register empty") << users::registerFieldError(RegisterField::Username, "") << translate("required");
    // The part after the last dot must be 2 to 4 ASCII letters, digits, '_' or '-'; "a@b" fails on
    // length before the e-mail pattern is checked.
    QTest::newRow("e-mail last part 1") << users::registerFieldError(RegisterField::Email, "a@b.c") << translate("email_error");
    QTest::newRow("e-mail last part 2") << users::registerFieldError(RegisterField::Email, "a@b.vn") << none;
    QTest::newRow("e-mail last part 4 with _-") << users::registerFieldError(RegisterField::Email, "a.b-c@shop.x_-1") << none;
    QTest::newRow("e-mail last part 5") << users::registerFieldError(RegisterField::Email, "a@b.abcde") << translate("email_error");
    QTest::newRow("e-mail non-ASCII letter") << users::registerFieldError(RegisterField::Email, "lê@b.vn") << translate("email_error");
    QTest::newRow("e-mail short") << users::registerFieldError(RegisterField::Email, "a@b") << translate("min_chars");
    QTest::newRow("captcha 1") << users::registerFieldError(RegisterField::Captcha, "a") << translate("min_chars");
    QTest::newRow("captcha 2") << users::registerFieldError(RegisterField::Captcha, "ab") << none;
  }
  void validators() {
    QFETCH(QString, error);
    QFETCH(QString, expected);
    QCOMPARE(error, expected);
  }

  void accountPageWithoutValidTokenGoesToLogin() {
    // Two cases: nothing stored, and a token whose expiry is long past.
    for (const QString& record : {QString(), QStringLiteral(R"({"access_token":"T","expires_at":5})")}) {
      TestEnv env;
      if (!record.isEmpty()) SecureStore::instance().write("token_pay", record);
      Navigator nav(accountRoutes());
      nav.show();
      nav.pushNamed("/user");
      // /login takes the place of /user rather than being pushed over it.
      QTRY_COMPARE(nav.topPage()->routeName(), QStringLiteral("/login"));
      QCOMPARE(nav.depth(), 1);
    }
  }

  void successfulLoginShowsTheAccount() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"account_server_url", server.baseUrl()}, {"account_client_id", "i"}, {"account_client_secret", "s"}});
    server.reply("/api/share/login", 200,
                 R"({"access_token":"A","expires_in":600,"user":{"id":4,"name":"Lan","username":"lan.vn","balance":0,"locale":"vi"}})");
    Navigator nav(accountRoutes());
    nav.resize(800, 600);
    nav.show();
    nav.pushNamed("/login");
    QWidget* login = nav.topPage()->screen();
    setText(login, "usernameLineEdit", " lan.vn ");
    setText(login, "passwordLineEdit", "12345");
    QTest::mouseClick(login->findChild<QPushButton*>("loginButton"), Qt::LeftButton);
    // A five-character password is refused on the screen and nothing is sent.
    QCOMPARE(login->findChild<QLabel*>("passwordError")->text(), tr2("password", "min_length"));
    QVERIFY(server.requests().isEmpty());

    setText(login, "passwordLineEdit", "123456 ");
    QTest::mouseClick(login->findChild<QPushButton*>("loginButton"), Qt::LeftButton);
    QTRY_COMPARE(nav.topPage()->routeName(), QStringLiteral("/user"));
    // The username is sent without its blanks and the password without its trailing blank.
    QVERIFY(server.lastRequest().body.contains("username=lan.vn&password=123456&"));
    QLabel* details = nav.topPage()->screen()->findChild<QLabel*>("accountDetails");
    QTRY_VERIFY(details->isVisible());
    QVERIFY(details->text().contains(QStringLiteral("Username: lan.vn")));
  }

  void unreachableLogoutStillShowsLogin() {
    TestEnv env;
    env.setInstallSettings({{"account_server_url", QStringLiteral("http://127.0.0.1:%1").arg(FakeServer::closedPort())},
                            {"account_client_id", "i"},
                            {"account_client_secret", "s"}});
    SecureStore::instance().write("token_pay", freshToken());
    SecureStore::instance().write("profile", R"({"name":"Lan","username":"lan"})");
    Navigator nav(accountRoutes());
    nav.resize(800, 600);
    nav.show();
    // /connect is pushed first, so a depth of 1 later shows the whole stack was replaced by
    // /login.
    nav.pushNamed("/connect");
    nav.pushNamed("/user");
    auto* logout = nav.topPage()->screen()->findChild<QPushButton*>("logoutButton");
    QTRY_VERIFY(logout->isVisible());
    QTest::mouseClick(logout, Qt::LeftButton);
    QTRY_COMPARE(nav.topPage()->routeName(), QStringLiteral("/login"));
    QCOMPARE(nav.depth(), 1);
    // The screen moves to login even though the unreachable server kept both records.
    QVERIFY(SecureStore::instance().containsKey("token_pay"));
    QVERIFY(SecureStore::instance().containsKey("profile"));
  }

  void registrationSendsTheCaptchaKeyAndFetchesANewOne() {
    TestEnv env;
    FakeServer server;
    env.setInstallSettings({{"account_server_url", server.baseUrl()}, {"account_client_id", "i"}, {"account_client_secret", "s"}});
    Preferences::instance().setValue("language", "vi");
    Preferences::instance().setValue("locale", "vi_VN");
    int captchas = 0;
    const QByteArray png = pngBase64();
    // Each captcha request gets a fresh key (K1, K2, ...) and every other request gets a 422.
    server.setHandler([&](const FakeServer::Request& r) {
      if (r.path == "/api/captcha")
        return FakeServer::Response{200, "{\"img\":\"data:image/png;base64," + png + "\",\"key\":\"K" + QByteArray::number(++captchas) + "\"}"};
      return FakeServer::Response{422, QByteArray("{\"errors\":{\"captcha\":[\"Sai mã xác nhận\"]}}")};
    });
    Navigator nav(accountRoutes());
    nav.resize(800, 700);
    nav.show();
    nav.pushNamed("/register");
    auto* screen = qobject_cast<users::RegisterScreen*>(nav.topPage()->screen());
    QTRY_COMPARE(screen->captchaKey().value_or(QString()), QStringLiteral("K1"));
    QCOMPARE(screen->captchaImage().width(), 40);
    setText(screen, "fullnameLineEdit", "Lan Anh");
    setText(screen, "usernameLineEdit", "lanan");
    setText(screen, "passwordLineEdit", "secret1");
    setText(screen, "emailLineEdit", "lan@shop.vn");
    setText(screen, "captchaLineEdit", "x7");
    QTest::mouseClick(screen->findChild<QPushButton*>("registerButton"), Qt::LeftButton);
    // After the refused registration the screen fetches a new captcha.
    QTRY_COMPARE(screen->captchaKey().value_or(QString()), QStringLiteral("K2"));
    // Request 0 is the first captcha fetch and request 1 the registration.
    const FakeServer::Request sent = server.requests().at(1);
    QCOMPARE(sent.path, QStringLiteral("/api/share/register"));
    QVERIFY(sent.body.contains("&phone=&"));
    // The key sent is K1, the one shown when the form was submitted.
    QVERIFY(sent.body.contains("&captcha=x7&captcha_key=K1&"));
    // The refusal leaves the user on the register page.
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/register"));
  }

  void connectScreenShowsTheDomainAndLeadsToRegistration() {
    TestEnv env;
    env.setSetting("shop_api_domain", "https://shop.example.test");
    Navigator nav(accountRoutes());
    nav.show();
    nav.pushNamed("/connect-login");  // an empty page, never a crash
    nav.pushNamed("/connect");
    QWidget* screen = nav.topPage()->screen();
    // The label shows the domain setting as it is stored.
    QCOMPARE(screen->findChild<QLabel*>("domainLabel")->text(), QStringLiteral("https://shop.example.test"));
    setText(screen, "usernameLineEdit", "typed");
    QTest::mouseClick(screen->findChild<QPushButton*>("registerButton"), Qt::LeftButton);
    QCOMPARE(nav.topPage()->routeName(), QStringLiteral("/register"));
    QCOMPARE(nav.depth(), 2);
    // The register page opens with empty fields; the text typed on the connect screen is not
    // carried over.
    QVERIFY(nav.topPage()->screen()->findChild<QLineEdit*>("usernameLineEdit")->text().isEmpty());
  }
};

POS_TEST(AccountScreensTest)
#include "account_screens_test.moc"
