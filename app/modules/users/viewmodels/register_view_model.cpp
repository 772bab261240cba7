/*
 * Registers an account on the account server and, on success, stores its token and profile as the
 * logged-in account. submit checks the language and locale preferences and the seven form fields,
 * adds the account server's client to the form and posts it. LoginController::storeAccount then
 * writes the two records made from the answer together.
 */
#include "modules/users/viewmodels/register_view_model.h"

#include <memory>

#include "config/preferences.h"
#include "modules/users/controllers/login_controller.h"
#include "modules/users/services/account_requests.h"

using namespace AccountRequests;

NotifyFuture RegisterViewModel::submit(const QVariantMap& fields) {
  // Shared with the continuation, so on the sending path the guard lives until the answer has been
  // handled.
  auto busy = std::make_shared<BusyGuard>(this);
  const auto failed = [] { return NotifyBack::fail(QStringLiteral("register_error")); };

  const QString language = Preferences::instance().text(QStringLiteral("language"));
  const QString country = Preferences::instance().text(QStringLiteral("locale"));
  if (language.isEmpty() || country.isEmpty()) return readyNotify(NotifyBack::fail(QStringLiteral("language_is_not_setting")));

  static const char* const kFormKeys[] = {"username", "password", "name", "phone", "email", "captcha", "captcha_key"};
  for (const char* key : kFormKeys) {
    const QVariant value = fields.value(QString::fromLatin1(key));
    // A form key that is absent or null ends the registration before anything is sent.
    if (!value.isValid() || value.isNull()) return readyNotify(failed());
  }
  const Server server = accountServer();
  if (!server.ok()) return readyNotify(failed());

  Fields form = {
      {QStringLiteral("grant_type"), QStringLiteral("password")},
      {QStringLiteral("client_id"), server.clientId},
      {QStringLiteral("client_secret"), server.clientSecret},
  };
  // Form order: the three client fields, the seven keys in kFormKeys order, then locale, country
  // and scope.
  for (const char* key : kFormKeys) form.append({QString::fromLatin1(key), fields.value(QString::fromLatin1(key)).toString()});
  form.append({QStringLiteral("locale"), language});
  form.append({QStringLiteral("country"), country});
  form.append({QStringLiteral("scope"), QStringLiteral("*")});

  // Kept untrimmed, as typed, for the stored profile.
  const QString password = fields.value(QStringLiteral("password")).toString();
  return postForm(server.url(QStringLiteral("/api/share/register")), form)
      .then([busy, failed, password](const Network::Reply& reply) {
        if (!reply.answered) return failed();
        // Example: {"errors": {"username": ["taken"]}} becomes "taken" through accountErrorText.
        if (reply.status != 200) return NotifyBack::fail(accountErrorText(reply.body));
        try {
          const Json answer = JsonUtil::parse(reply.body);
          if (answer.is_discarded() || !answer.is_object()) return failed();
          // Both records are made before either is written. A registration answer may
          // lack the access token: the record then holds null.
          const Json token = tokenRecord(answer);
          // Json(0) stores a balance of 0 whatever the answer says.
          const Json profile = profileRecord(answer, password, Json(0));
          // The account exists on the server now; only keeping its login here failed.
          if (!LoginController::storeAccount(token, profile)) return NotifyBack::fail(QStringLiteral("register_login_not_kept"));
          return NotifyBack::ok(QStringLiteral("register_success"));
        } catch (const std::exception&) {
          // A BadAnswer from either record builder ends here as "register_error", with nothing
          // stored.
          return failed();
        }
      });
}
