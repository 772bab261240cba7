/*
 * Drives the e-invoice account and login screens through their routes, with a loopback provider
 * behind them. The World opens at /pos-api, so depth 1 is the account screen and a pushed login
 * makes it 2; a login that closes with its result brings the depth back to 1. Tests type into the
 * login form, click its buttons and read the outcome from the navigator's depth, the visible snack
 * bar, the fake server's requests and the stored token.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "config/install_settings.h"
#include "config/secure_store.h"
#include "modules/pos/api/pos_api_routes.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"
#include "modules/pos/api/views/index_screen.h"
#include "modules/pos/api/views/login_screen.h"
#include "support/fake_server.h"
#include "support/test_env.h"
#include "support/test_registry.h"
#include "ui/loading_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

// The e-invoice account and login screens, driven through their routes.
class ApiScreensTest : public QObject {
  Q_OBJECT

  struct World {
    // Members are built in their declared order, env, server, then nav, so the body can set the
    // settings before opening /pos-api; the portal URL and account feed the draft caption.
    World() : nav(PosApiRoutes::routes()) {
      env.setInstallSettings({{InstallSettings::kEinvoiceApiUrl, server.baseUrl()},
                              {InstallSettings::kEinvoicePortalUrl, "https://portal.example.vn/"},
                              {InstallSettings::kEinvoicePortalAccount, "2201"}});
      nav.resize(900, 800);
      nav.show();
      nav.pushNamed("/pos-api");
    }
    api::LoginScreen* openLogin() {
      nav.pushNamed("/pos-api-login");
      auto* screen = qobject_cast<api::LoginScreen*>(nav.topPage()->screen());
      QCoreApplication::processEvents();  // the remembered login loads after the first frame
      return screen;
    }
    // Text of the last visible snack bar, or empty when none shows.
    QString snack() {
      const auto bars = SnackBar::visibleIn(&nav);
      return bars.isEmpty() ? QString() : bars.last()->text();
    }
    TestEnv env;
    FakeServer server;
    Navigator nav;
  };

 private Q_SLOTS:
  // Five characters are rejected on the form: the error shows, no request is sent and the field
  // stays masked; six characters send the login.
  void passwordNeedsSixCharacters() {
    World world;
    world.server.reply("/auth/login", 200, R"({"access_token":"A"})");
    api::LoginScreen* login = world.openLogin();
    login->username()->setText("shop01");
    login->password()->setText("12345");
    login->loginButton()->click();
    QVERIFY(login->passwordError()->isVisible());
    QVERIFY(login->passwordError()->text().endsWith("phải có ít nhất 6 ký tự"));
    QVERIFY(world.server.requests().isEmpty());
    QCOMPARE(login->password()->echoMode(), QLineEdit::Password);

    login->password()->setText("123456");
    login->loginButton()->click();
    QTRY_COMPARE(world.nav.depth(), 1);  // closed with the result
    QCOMPARE(world.server.requests().size(), 1);
  }

  // Auto login is enabled only while remember is checked.
  void rememberedInputsFillTheFormOnReopening() {
    World world;
    world.server.reply("/auth/login", 200, R"({"access_token":"A"})");
    api::LoginScreen* login = world.openLogin();
    QVERIFY(!login->autoLogin()->isEnabled());  // only with remember on
    login->username()->setText("  shop01 ");
    login->password()->setText("Mk#secret-9");
    login->remember()->setChecked(true);
    QVERIFY(login->autoLogin()->isEnabled());
    login->autoLogin()->setChecked(true);
    login->loginButton()->click();
    QTRY_COMPARE(world.nav.depth(), 1);

    login = world.openLogin();
    QCOMPARE(login->username()->text(), QStringLiteral("shop01"));  // sent and kept trimmed
    QCOMPARE(login->password()->text(), QStringLiteral("Mk#secret-9"));
    QVERIFY(login->remember()->isChecked());
    QVERIFY(login->autoLogin()->isChecked());
  }

  // The account screen starts logged out; a refused login keeps the login open with its password
  // and shows the provider's error in a snack bar.
  void aFailedLoginStaysOpenAndTheAccountShowsTheLogin() {
    World world;
    world.server.reply("/auth/login", 401, R"({"message":"bad"})");
    auto* account = qobject_cast<api::IndexScreen*>(world.nav.topPage()->screen());
    QTRY_VERIFY(!account->showsLoggedIn());
    account->loginButton()->click();
    auto* login = qobject_cast<api::LoginScreen*>(world.nav.topPage()->screen());
    QVERIFY(login);
    login->username()->setText("shop01");
    login->password()->setText("wrong-pass");
    login->loginButton()->click();
    QTRY_COMPARE(world.snack(), QStringLiteral("Sai tên đăng nhập hoặc mật khẩu"));
    QCOMPARE(world.nav.depth(), 2);
    QCOMPARE(login->password()->text(), QStringLiteral("wrong-pass"));

    // The provider accepts the next try: the account screen then shows the provider actions.
    world.server.reply("/auth/login", 200, R"({"access_token":"A"})");
    login->loginButton()->click();
    QTRY_COMPARE(world.nav.depth(), 1);
    QTRY_VERIFY(account->showsLoggedIn());
    const auto* caption = account->findChild<QLabel*>("draftButtonCaption");
    // Portal URL plus invoice-management, the account 2201 and invoice-draft-update.
    QCOMPARE(caption->text(), QStringLiteral("https://portal.example.vn/invoice-management/2201/invoice-draft-update"));
    // Logout also removes the stored token.
    account->logoutButton()->click();
    QVERIFY(!account->showsLoggedIn());
    QVERIFY(!AuthPosInvoiceViewModel::getToken());
  }
};

POS_TEST(ApiScreensTest)
#include "api_screens_test.moc"
