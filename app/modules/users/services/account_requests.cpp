/*
 * Sends the form posts of the logins and of registration, and reads the server entries from the
 * installation settings. It turns refused answers into messages, and token and user answers into
 * the records the secure store keeps. readRecord is the one reader of stored records.
 * readRecordOrNone wraps it for callers that count damage as absence.
 */
#include "modules/users/services/account_requests.h"

#include <QNetworkRequest>

#include "config/clock.h"
#include "config/install_settings.h"
#include "config/record_values.h"
#include "config/secure_store.h"
#include "config/token_view.h"

namespace AccountRequests {

QByteArray encodeForm(const Fields& fields) {
  QByteArray body;
  for (const auto& [key, value] : fields) {
    // The separator goes before every pair but the first, so an empty list gives an empty body.
    if (!body.isEmpty()) body += '&';
    // toPercentEncoding leaves only letters, digits and "-._~" as they are, so an "=" or "&"
    // inside a value cannot split a pair.
    body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
  }
  return body;
}

QFuture<Network::Reply> postForm(const QUrl& url, const Fields& fields) {
  QNetworkRequest request(url);
  request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
  request.setRawHeader("Accept", "application/json");
  return Network::send("POST", request, encodeForm(fields));
}

namespace {
Server serverOf(const char* urlKey, const char* idKey, const char* secretKey) {
  Server server;
  // Unset values become empty texts so a Server can still be built; missing, set below, is what
  // tells callers not to send.
  server.base = InstallSettings::valueOr(urlKey, {});
  server.clientId = InstallSettings::valueOr(idKey, {});
  server.clientSecret = InstallSettings::valueOr(secretKey, {});
  // The keys are checked in the order address, client id, secret, and only the first unset one is
  // named.
  for (const char* key : {urlKey, idKey, secretKey})
    if (!InstallSettings::value(key)) {
      server.missing = InstallSettings::missingMessage(key);
      break;
    }
  return server;
}

QString rawText(const QByteArray& body) { return QString::fromUtf8(body); }

QString itemText(const Json& item) {
  return item.is_string() ? JsonUtil::str(item.get<std::string>()) : JsonUtil::dump(item);
}
}  // namespace

QUrl Server::url(const QString& path) const {
  QString address = base;
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  return QUrl(address + path);
}

Server accountServer() {
  return serverOf(InstallSettings::kAccountServerUrl, InstallSettings::kAccountClientId,
                  InstallSettings::kAccountClientSecret);
}

Server communityServer() {
  return serverOf(InstallSettings::kCommunityServerUrl, InstallSettings::kCommunityClientId,
                  InstallSettings::kCommunityClientSecret);
}

QString accountErrorText(const QByteArray& body) {
  const Json doc = JsonUtil::parse(body);
  if (doc.is_discarded() || !doc.is_object()) return rawText(body);
  const auto errors = doc.find("errors");
  // Example: {"errors": {"email": ["taken"]}} gives "taken", while {"errors": {"email": "taken"}}
  // gives "Unknown error" because the entry is not an array.
  if (errors != doc.end() && errors->is_object()) {
    if (errors->empty()) return rawText(body);
    const Json& first = errors->begin().value();
    // A first item that is not a text, such as a number, is given as its JSON text.
    if (first.is_array() && !first.empty()) return itemText(first.front());
    return QStringLiteral("Unknown error");
  }
  // "message" is looked at only when "errors" is absent or not a map.
  const auto message = doc.find("message");
  if (message == doc.end() || message->is_null()) return QStringLiteral("Unknown error");
  return message->is_string() ? JsonUtil::str(message->get<std::string>()) : rawText(body);
}

QString grantErrorText(const QByteArray& body) {
  const Json doc = JsonUtil::parse(body);
  if (doc.is_discarded() || !doc.is_object()) return rawText(body);
  // Example: {"error_description": "bad"} gives "bad". A null error_description falls through to
  // "message". A numeric one gives the whole body.
  for (const char* key : {"error_description", "message"}) {
    const auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) continue;
    return it->is_string() ? JsonUtil::str(it->get<std::string>()) : rawText(body);
  }
  return rawText(body);
}

bool hasUsableExpiry(const Json& answer) {
  const auto it = answer.find("expires_in");
  return it == answer.end() || it->is_null() || it->is_number();
}

Json tokenRecord(const Json& answer) {
  // The check comes before the clock is read and before any record is built, so a refused answer
  // yields no partial record.
  if (!answer.is_object() || !hasUsableExpiry(answer)) throw BadAnswer("expires_in is not a number");
  const qint64 now = Clock::nowSecs();
  const Json lifetime = answer.value("expires_in", Json());
  // 3600 seconds from now is the default; it stays when "expires_in" is absent, null or out of
  // range.
  Json expiresAt = static_cast<long long>(now + 3600);
  // Example: with now 1000, an "expires_in" of 60.5 gives expires_at 1060.5 and an "expires_in" of
  // 60 gives 1060.
  if (lifetime.is_number_float()) {
    const double at = static_cast<double>(now) + lifetime.get<double>();
    if (RecordValue::fitsInt64(at)) expiresAt = at;
  } else if (lifetime.is_number()) {
    // For whole numbers, when either wholeSeconds or secondsAfter gives nothing, the default
    // stays.
    if (const auto seconds = TokenView::wholeSeconds(answer, "expires_in"))
      if (const auto at = TokenView::secondsAfter(now, *seconds)) expiresAt = static_cast<long long>(*at);
  }
  Json record = Json::object();
  // A missing access or refresh token is kept as null, not dropped, so every record has all three
  // keys.
  record["access_token"] = answer.value("access_token", Json());
  record["refresh_token"] = answer.value("refresh_token", Json());
  record["expires_at"] = expiresAt;
  return record;
}

Json profileRecord(const Json& answer, const QString& password, const std::optional<Json>& balance) {
  // find is called only on an object, because the answer may be any JSON value.
  const auto user = answer.is_object() ? answer.find("user") : answer.end();
  if (!answer.is_object() || user == answer.end() || !user->is_object()) throw BadAnswer("the answer has no user");
  const auto field = [&](const char* key) { return user->value(key, Json()); };
  Json profile = Json::object();
  profile["id"] = field("id");
  profile["name"] = field("name");
  profile["username"] = field("username");
  // The password is the one the user typed; the answer's user object is not asked for it.
  profile["password"] = JsonUtil::str(password);
  profile["email"] = field("email");
  profile["status"] = field("status");
  profile["phone"] = field("phone");
  profile["balance"] = balance ? *balance : field("balance");
  profile["locale"] = field("locale");
  return profile;
}

std::optional<Json> readRecord(const QString& key) {
  const auto stored = SecureStore::instance().read(key);
  if (!stored) return std::nullopt;
  Json record = JsonUtil::parse(*stored);
  // Text that does not parse and valid JSON that is not an object, such as an array, both count as
  // damage.
  if (record.is_discarded() || !record.is_object())
    throw TokenRecordError(QStringLiteral("The stored record %1 is not a JSON object").arg(key).toStdString());
  return record;
}

std::optional<Json> readRecordOrNone(const QString& key) {
  try {
    return readRecord(key);
  } catch (const TokenRecordError&) {
    return std::nullopt;
  }
}

}  // namespace AccountRequests
