#pragma once

// What the logins of the account, community and POS servers share: the URL-encoded form
// post, the installation's server entries, the two rules that turn a refused answer
// into a message, and the records that a token answer and a user answer become.

#include <QFuture>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

#include "config/json.h"
#include "config/network.h"

// A stored token record or profile whose text is not a JSON object. Every login's
// record reader throws it; it belongs to no one login.
class TokenRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace AccountRequests {

using Fields = QList<QPair<QString, QString>>;

// "k=v&k2=v2" in the given order, every key and value percent-encoded on its own
// ("+" becomes "%2B": a server reads a bare "+" as a blank).
QByteArray encodeForm(const Fields& fields);

// POST of `fields` as a form body with "Content-Type: application/x-www-form-urlencoded"
// and "Accept: application/json", through Network::send.
QFuture<Network::Reply> postForm(const QUrl& url, const Fields& fields);

// Base address and password-grant client of the account or community server, from the
// installation settings (empty texts where unset). `missing` names the first value that
// is not set; a login sends nothing then.
struct Server {
  QString base;
  QString clientId;
  QString clientSecret;
  QString missing;
  bool ok() const { return missing.isEmpty(); }
  // base (without trailing "/") + path.
  QUrl url(const QString& path) const;
};
Server accountServer();
Server communityServer();

// The message of a refused account login or registration: the first text of the first
// entry of "errors" when that is a map, else "message", else "Unknown error"; the raw
// body when it is not JSON, "errors" is an empty map or "message" is not a text.
QString accountErrorText(const QByteArray& body);
// The message of a refused logout or POS login: "error_description", else "message";
// the raw body when neither is set, when the body is not JSON or the value is not a text.
QString grantErrorText(const QByteArray& body);

// An answer that cannot become a record ("expires_in" that is not a number, a "user"
// that is not an object).
class BadAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// {"access_token", "refresh_token", "expires_at"} of a token answer, expires_at being the
// clock's whole seconds plus "expires_in" (3600 when absent or null, and when the number
// or the sum is past 64 bits: such an expiry counts as none given). A fractional
// "expires_in" gives a fractional expires_at. Throws BadAnswer when "expires_in" is not
// a number.
Json tokenRecord(const Json& answer);
// Checks what tokenRecord would refuse, without reading the clock.
bool hasUsableExpiry(const Json& answer);

// The nine-key account profile from an answer's "user" object and the password the user
// typed; `balance` replaces the answer's balance when given (registration stores 0).
// Throws BadAnswer when "user" is not an object.
Json profileRecord(const Json& answer, const QString& password, const std::optional<Json>& balance = std::nullopt);

// The stored JSON object under `key`, or nothing. Throws TokenRecordError when the
// stored text is not a JSON object.
std::optional<Json> readRecord(const QString& key);
// `readRecord` for callers that act as if nothing were stored when the record is damaged.
std::optional<Json> readRecordOrNone(const QString& key);

}  // namespace AccountRequests
