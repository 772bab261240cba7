/*
 * Reads the provider token from the secure store and turns it into the login state the screens
 * use. getToken parses the stored text, loadToken adds TokenView's expiry view at the current
 * time, and getValidAccessToken builds on loadToken. It returns the stored access token while it
 * is valid, else logs in again with the remembered credentials and rereads the store.
 */
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"

#include "config/clock.h"
#include "config/secure_store.h"
#include "config/token_view.h"
#include "modules/pos/api/viewmodels/login_view_model.h"

namespace EinvoiceStore {

std::optional<QString> read(const char* key) { return SecureStore::instance().read(QString::fromLatin1(key)); }

std::optional<Json> readObject(const char* key) {
  const auto text = read(key);
  if (!text) return std::nullopt;
  Json value = JsonUtil::parse(*text);
  // A text that fails to parse reads as nothing here, whereas getToken turns it into an empty
  // record.
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

}  // namespace EinvoiceStore

namespace {
// A record without an access token has nothing to send.
std::optional<QString> accessTokenOf(const QVariantMap& token) {
  const QString text = token.value(QStringLiteral("access_token")).toString();
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
}  // namespace

std::optional<Json> AuthPosInvoiceViewModel::getToken() {
  const auto text = EinvoiceStore::read(EinvoiceStore::kToken);
  if (!text) return std::nullopt;
  const Json value = JsonUtil::parse(*text);
  // A damaged or non-object text still counts as a stored record, so checkLoginStatus reports it
  // as logged in.
  return value.is_object() ? value : Json::object();
}

std::optional<QVariantMap> AuthPosInvoiceViewModel::loadToken() {
  const auto record = getToken();
  if (!record) return std::nullopt;
  return TokenView::of(*record, Clock::nowSecs());
}

QFuture<std::optional<QString>> AuthPosInvoiceViewModel::getValidAccessToken() {
  const auto token = loadToken();
  if (!token) return readyFuture<std::optional<QString>>(std::nullopt);
  if (!token->value(QStringLiteral("isExpired")).toBool())
    return readyFuture<std::optional<QString>>(accessTokenOf(*token));
  // The provider login writes the new token to the store rather than returning it, hence the
  // second loadToken.
  return api::LoginViewModel::loginWithRemembered().then([](const NotifyBack& login) -> std::optional<QString> {
    if (!login.status) return std::nullopt;
    const auto renewed = loadToken();
    return renewed ? accessTokenOf(*renewed) : std::nullopt;
  });
}

void AuthPosInvoiceViewModel::checkLoginStatus() {
  safeNotify();
  isLoggedIn = loadToken().has_value();
  safeNotify();
}

NotifyBack AuthPosInvoiceViewModel::logout() {
  // When the removal fails the token stays and the result is "error".
  if (!SecureStore::instance().remove(QString::fromLatin1(EinvoiceStore::kToken)))
    return NotifyBack::fail(QStringLiteral("error"));
  return NotifyBack::ok(QStringLiteral("logout_success"));
}
