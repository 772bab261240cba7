/*
 * Gets the file server's token with the client-credentials grant and keeps it in the secure store.
 * getClientToken posts the form to the server, checks the answer and writes the record. getToken
 * reuses that stored record, and loadToken turns it into a map view with the server's address
 * added. Every failure comes back as an {"error": text} object rather than a failed future, so
 * callers always get a value.
 */
#include "modules/galleries/services/auth_service_client.h"

#include <QDateTime>
#include <QUrl>

#include "config/async.h"
#include "config/http_client.h"
#include "config/install_settings.h"
#include "config/secure_store.h"
#include "config/token_view.h"

namespace galleries {

namespace {
// The single shape used for every failure here, so callers only need to look for an "error" key.
Json errorMap(const QString& text) { return Json{{"error", JsonUtil::str(text)}}; }

// The server's reason for a refused token request.
QString refusalText(const QByteArray& body) {
  // For example, a body of {"error_description": "bad client"} gives "bad client", and a
  // non-string value such as a number is dumped as JSON text. A body that is not a JSON object is
  // returned as raw text.
  const Json doc = JsonUtil::parse(body);
  if (doc.is_object()) {
    for (const char* key : {"error_description", "message"}) {
      const auto it = doc.find(key);
      if (it != doc.end() && !it->is_null()) return it->is_string() ? JsonUtil::str(it->get<std::string>()) : JsonUtil::dump(*it);
    }
  }
  return QString::fromUtf8(body);
}

QByteArray formField(const char* name, const QString& value) {
  // Percent-encoded by hand: Qt's form encoding leaves "+", which servers read as a blank.
  return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}
}  // namespace

QFuture<Json> AuthServiceClient::getClientToken() {
  // All three install settings must be present; the first missing one gives a ready error with its
  // message, and no request is sent.
  for (const char* key : {InstallSettings::kFileServerUrl, InstallSettings::kFileClientId, InstallSettings::kFileClientSecret})
    if (!InstallSettings::value(key)) return readyFuture(errorMap(InstallSettings::missingMessage(key)));

  QNetworkRequest request(QUrl(HttpClient::join(*InstallSettings::value(InstallSettings::kFileServerUrl), QStringLiteral("/oauth/token"))));
  request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
  request.setRawHeader("Accept", "application/json");
  // Each value goes through formField, so a secret holding "+" or "&" cannot break the form apart.
  const QByteArray body = formField("grant_type", QStringLiteral("client_credentials")) + '&' +
                          formField("client_id", *InstallSettings::value(InstallSettings::kFileClientId)) + '&' +
                          formField("client_secret", *InstallSettings::value(InstallSettings::kFileClientSecret)) + '&' +
                          formField("scope", QStringLiteral("*"));
  return HttpClient::send(request, "POST", body).then([](const HttpReply& reply) -> Json {
    // A reply with no answer at all (no connection, for example) is told apart from a refusal that
    // carries a status.
    if (!reply.answered()) return errorMap(QStringLiteral("❌ Lỗi login: ") + reply.error);
    if (reply.status != 200) return errorMap(refusalText(reply.body));
    const Json answer = JsonUtil::parse(reply.body);
    if (!answer.is_object()) return errorMap(QString::fromUtf8(reply.body));
    const auto access = answer.find("access_token");
    // A missing, non-text or empty access_token is refused here, so a stored record always holds a
    // non-empty text token.
    if (access == answer.end() || !access->is_string() || access->get<std::string>().empty())
      return errorMap(QStringLiteral("API không trả về access_token"));
    // refresh_token becomes null when the server sent none. expires_at is worked out from the
    // answer and the current time in seconds.
    const Json record{{"access_token", *access},
                      {"refresh_token", answer.contains("refresh_token") ? answer["refresh_token"] : Json(nullptr)},
                      {"expires_at", TokenView::expiresAtFromAnswer(answer, QDateTime::currentSecsSinceEpoch())}};
    // The record is written before it is returned, so the next getToken call finds it without a
    // request.
    SecureStore::instance().write(QLatin1String(kTokenKey), JsonUtil::dump(record));
    return record;
  });
}

QFuture<Json> AuthServiceClient::getToken() {
  // Expiry is not checked here; a stored record is given back even after its time has passed.
  const auto stored = SecureStore::instance().read(QLatin1String(kTokenKey));
  if (stored) {
    const Json record = JsonUtil::parse(*stored);
    // A damaged record counts as none: a fresh token replaces it.
    if (record.is_object()) return readyFuture(record);
  }
  return getClientToken();
}

QFuture<QVariantMap> AuthServiceClient::loadToken() {
  return getToken().then([](const Json& record) {
    // An {"error": ...} record is still an object, so it also goes through TokenView::of.
    if (!record.is_object()) return QVariantMap();
    QVariantMap view = TokenView::of(record);
    view.insert(QStringLiteral("token_domain"), InstallSettings::valueOr(InstallSettings::kFileServerUrl, QString()));
    return view;
  });
}

}  // namespace galleries
