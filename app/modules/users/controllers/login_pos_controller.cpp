/*
 * Logs in to the POS back-end and serves its stored token to the POS calls. registerTokenSource
 * installs a reader for PosApi that reports a damaged record as an error text instead of throwing.
 * ApiGoLogin refreshes the settings cache and copies the POS settings into the controller's
 * fields. Before sending anything, it checks the switch, the stored profile and the address. It
 * then posts the password grant and stores the answer's token record under "token_pos".
 */
#include "modules/users/controllers/login_pos_controller.h"

#include "config/pos_api.h"
#include "config/secure_store.h"
#include "config/settings_cache.h"
#include "modules/users/controllers/login_controller.h"
#include "modules/users/services/account_requests.h"

using namespace AccountRequests;

std::optional<Json> LoginPosController::getToken() { return readRecord(QString::fromLatin1(kTokenKey)); }

void LoginPosController::registerTokenSource() {
  PosApi::setTokenSource([]() -> PosApi::StoredToken {
    try {
      // The error member stays empty whenever the read works, whether or not a token is stored; a
      // damaged record puts its message there instead.
      return {getToken(), std::nullopt};
    } catch (const TokenRecordError& e) {
      return {std::nullopt, QString::fromUtf8(e.what())};
    }
  });
}

NotifyFuture LoginPosController::ApiGoLogin() {
  // The cache is loaded before the four reads so they see current values; the fields are filled
  // even when pos_online turns out to be off.
  loadSettingsCache();
  posOnline = getBoolSetting(QStringLiteral("pos_online"));
  domain = getSettingSync(QStringLiteral("shop_api_domain"));
  clientId = getSettingSync(QStringLiteral("shop_api_client"));
  clientSecret = getSecretSetting(QStringLiteral("shop_api_screct"));
  if (!posOnline) return readyNotify(NotifyBack::fail(QStringLiteral("pos_online_config_error!")));
  safeNotify();

  const auto stored = readRecordOrNone(QString::fromLatin1(LoginController::kProfile));
  if (stored) profile = JsonUtil::toVariant(*stored).toMap();
  // A key holding null counts as missing, so a profile with "username": null ends at
  // "user_profile_empty".
  const auto has = [&](const char* key) { return stored && stored->contains(key) && !(*stored)[key].is_null(); };
  if (!has("username") || !has("password")) {
    safeNotify();
    return readyNotify(NotifyBack::fail(QStringLiteral("user_profile_empty")));
  }

  // domain is used as stored, without the trailing-slash trimming that Server::url does; an empty
  // domain leaves no host and ends at "config_api_error".
  const QUrl url(domain + QStringLiteral("/api/share/login"));
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    safeNotify();
    return readyNotify(NotifyBack::fail(QStringLiteral("config_api_error")));
  }
  const Fields fields = {
      {QStringLiteral("grant_type"), QStringLiteral("password")},
      {QStringLiteral("client_id"), clientId},
      {QStringLiteral("client_secret"), clientSecret},
      {QStringLiteral("username"), JsonUtil::text(*stored, "username")},
      {QStringLiteral("password"), JsonUtil::text(*stored, "password")},
      {QStringLiteral("scope"), QStringLiteral("*")},
      // The account token record's text as stored: the POS server checks it itself.
      {QStringLiteral("token"), SecureStore::instance().readText(QString::fromLatin1(LoginController::kTokenPay))},
  };
  // Continuing on this drops the continuation when the controller is destroyed before the answer
  // arrives.
  return postForm(url, fields).then(this, [this](const Network::Reply& reply) {
    safeNotify();
    if (!reply.answered) return NotifyBack::fail(QStringLiteral("config_api_error"));
    // The status is checked before the body is decoded, so a refusal whose body is not JSON still
    // gives its raw text through grantErrorText.
    if (reply.status != 200) return NotifyBack::fail(grantErrorText(reply.body));
    const Json answer = JsonUtil::parse(reply.body);
    if (answer.is_discarded() || !answer.is_object()) return NotifyBack::fail(QStringLiteral("config_api_error"));
    // Only the key's presence is checked, so an access_token of null is still stored.
    if (!answer.contains("access_token"))
      return NotifyBack::fail(QStringLiteral("api_backend_error"), {}, JsonUtil::toVariant(answer));
    try {
      if (!SecureStore::instance().write(QString::fromLatin1(kTokenKey), JsonUtil::dump(tokenRecord(answer))))
        return NotifyBack::fail(QStringLiteral("login_not_kept"));
    } catch (const std::exception&) {
      return NotifyBack::fail(QStringLiteral("config_api_error"));
    }
    return NotifyBack::ok(QStringLiteral("success"), JsonUtil::toVariant(answer));
  });
}
