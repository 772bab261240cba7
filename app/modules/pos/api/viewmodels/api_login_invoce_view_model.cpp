#include "modules/pos/api/viewmodels/api_login_invoce_view_model.h"

#include <QDebug>
#include <stdexcept>

#include "config/clock.h"
#include "config/secure_store.h"
#include "config/token_view.h"
#include "modules/pos/api/services/einvoice_api.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"

namespace {
// Seconds given by the provider: a JSON whole number or nothing (absent or null). A
// number written with a zero fraction (600.0) is that whole number; a text, a real
// fraction or a number past 64 bits is refused rather than guessed at.
std::optional<qint64> wholeSeconds(const Json& answer, const char* key) {
  const auto it = answer.find(key);
  if (it == answer.end() || it->is_null()) return std::nullopt;
  // The shared reader gives nothing for a number past 64 bits; here that refuses the login.
  const std::optional<qint64> seconds = JsonUtil::isWholeNumber(*it) ? TokenView::wholeSeconds(answer, key) : std::nullopt;
  if (!seconds) throw std::invalid_argument(std::string(key) + " is not a whole number");
  return seconds;
}
}  // namespace

Json ApiLoginInvoceViewModel::tokenRecord(const Json& answer, qint64 receivedAtSecs) {
  if (!answer.is_object()) throw std::invalid_argument("login answer is not an object");
  const qint64 createdAt = wholeSeconds(answer, "created_at").value_or(receivedAtSecs);
  const qint64 expiresIn = wholeSeconds(answer, "expires_in").value_or(1200);
  const std::optional<qint64> expiresAt = TokenView::secondsAfter(createdAt, expiresIn);
  if (!expiresAt) throw std::invalid_argument("created_at + expires_in is past 64 bits");
  Json record = Json::object();
  record["type"] = "viettel";
  record["access_token"] = answer.contains("access_token") ? answer["access_token"] : Json(nullptr);
  record["refresh_token"] = answer.contains("refresh_token") ? answer["refresh_token"] : Json(nullptr);
  record["expires_at"] = *expiresAt;
  return record;
}

NotifyFuture ApiLoginInvoceViewModel::loginViettel(const QString& username, const QString& password) {
  Json body = Json::object();
  body["username"] = JsonUtil::str(username);
  body["password"] = JsonUtil::str(password);
  return EinvoiceApi::postJson(QStringLiteral("/auth/login"), body).then([](const EinvoiceApi::Reply& reply) {
    // The body is decoded before the status is looked at: an answer that is no JSON is
    // a failure of the call, not a refused login.
    if (!reply.usable()) return NotifyBack::fail(QStringLiteral("serve_error"), reply.error);
    if (reply.status != 200) return NotifyBack::fail(QStringLiteral("username_or_password_error"));
    try {
      const Json record = tokenRecord(reply.json, Clock::nowSecs());
      if (!SecureStore::instance().write(QString::fromLatin1(EinvoiceStore::kToken), JsonUtil::dump(record)))
        return NotifyBack::fail(QStringLiteral("serve_error"), QStringLiteral("secure store not writable"));
    } catch (const std::exception& e) {
      return NotifyBack::fail(QStringLiteral("serve_error"), QString::fromUtf8(e.what()));
    }
    return NotifyBack::ok(QStringLiteral("save_success"),
                          reply.json.contains("data") ? JsonUtil::toVariant(reply.json["data"]) : QVariant());
  });
}
