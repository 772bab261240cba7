#include <QTest>
#include <memory>

#include "config/async.h"
#include "config/secure_store.h"
#include "modules/forums/services/community_token.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The community token is read and fetched through the login the users module installs.
class CommunityTokenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // An installed login is asked for the stored token, runs when there is none, and the
  // token is read again after it.
  void tokenComesFromTheInstalledLogin() {
    TestEnv env;
    auto logins = std::make_shared<int>(0);
    posts::CommunityLogin login;
    login.storedToken = [logins]() -> std::optional<QVariantMap> {
      if (*logins == 0) return std::nullopt;
      return QVariantMap{{"access_token", "given"}, {"isExpired", false}};
    };
    login.login = [logins](QObject*) {
      ++*logins;
      return readyNotify(NotifyBack::ok(QStringLiteral("login_success")));
    };
    posts::setCommunityLogin(login);
    QObject context;
    const NotifyBack result = awaitFuture(posts::validCommunityToken(&context));
    QVERIFY(result.status);
    QCOMPARE(result.data.toString(), QStringLiteral("given"));
    QCOMPARE(*logins, 1);
  }

  // With no login installed a stored token is not found and nothing runs.
  void noLoginInstalledGivesTheTokenError() {
    TestEnv env;
    SecureStore::instance().write(QStringLiteral("token_forum"), QStringLiteral(R"({"access_token":"stored"})"));
    posts::setCommunityLogin({});
    QObject context;
    const NotifyBack result = awaitFuture(posts::validCommunityToken(&context));
    QVERIFY(!result.status);
    QCOMPARE(result.message, QStringLiteral("token_error_please_login_again"));
  }
};

POS_TEST(CommunityTokenTest)
#include "community_token_test.moc"
