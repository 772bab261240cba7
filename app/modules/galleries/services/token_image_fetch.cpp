/*
 * Fetches picture bytes, adding the file server's bearer token only for addresses on that server.
 * Each fetch owns a shared promise that is passed along a chain of continuations: load token,
 * renew if expired, send, renew once more after a 401, send again. Each path through the chain
 * ends in exactly one call to finish, which gives either the bytes or a null array. The future
 * returned to the caller is the promise's future, so callers only see the final outcome.
 */
#include "modules/galleries/services/token_image_fetch.h"

#include <QPromise>
#include <QUrl>
#include <memory>

#include "config/async.h"
#include "config/http_client.h"
#include "config/install_settings.h"
#include "modules/galleries/services/auth_service_client.h"

namespace galleries {

namespace {
using Promise = std::shared_ptr<QPromise<QByteArray>>;

// The promise's only result is set here, and finish() ends the future.
void finish(const Promise& promise, const QByteArray& bytes) {
  promise->addResult(bytes);
  promise->finish();
}

// An empty token sends the request with no Authorization header. A token that setBearer rejects
// gives a reply holding only an error, and nothing is sent.
QFuture<HttpReply> getPicture(const QUrl& url, const QString& token) {
  QNetworkRequest request(url);
  if (!token.isEmpty() && !HttpClient::setBearer(request, token)) {
    HttpReply refused;
    refused.error = QStringLiteral("the stored token is damaged");
    return readyFuture(refused);
  }
  return HttpClient::send(request, "GET");
}

// Empty text when the record is not an object or its access_token is missing or not text.
QString accessToken(const Json& record) {
  if (!record.is_object()) return {};
  const auto it = record.find("access_token");
  return it != record.end() && it->is_string() ? JsonUtil::str(it->get<std::string>()) : QString();
}

void fetchWithToken(const QUrl& url, const QString& token, bool mayRenew, const Promise& promise);

// Gets and stores a new token, then sends once more with it (never renewing again).
void renewAndFetch(const QUrl& url, const Promise& promise) {
  AuthServiceClient::getClientToken().then([url, promise](const Json& record) {
    const QString fresh = accessToken(record);
    // A renewal that yields no token ends the fetch with a null array.
    if (fresh.isEmpty()) return finish(promise, {});
    fetchWithToken(url, fresh, false, promise);
  });
}

// Sends with `token`; a 401 is answered once with a new token.
void fetchWithToken(const QUrl& url, const QString& token, bool mayRenew, const Promise& promise) {
  getPicture(url, token).then([url, mayRenew, promise](const HttpReply& reply) {
    // The retry runs with mayRenew false, so a fetch renews at most once. For example: expired
    // token, renew, send, 401 again, null result.
    if (reply.status == 401 && mayRenew) return renewAndFetch(url, promise);
    // A 200 with an empty body also gives a null array.
    finish(promise, reply.ok() && !reply.body.isEmpty() ? reply.body : QByteArray());
  });
}
}  // namespace

bool isFileServerAddress(const QUrl& address) {
  const auto base = InstallSettings::value(InstallSettings::kFileServerUrl);
  if (!base) return false;
  const QUrl server(*base);
  // When a port is missing, both sides fall back to the scheme's default port. So an https base
  // with no port and an address with explicit port 443 both compare as 443.
  const int defaultPort = server.scheme() == QLatin1String("https") ? 443 : 80;
  return address.scheme().compare(server.scheme(), Qt::CaseInsensitive) == 0 &&
         address.host().compare(server.host(), Qt::CaseInsensitive) == 0 &&
         address.port(defaultPort) == server.port(defaultPort);
}

QFuture<QByteArray> fetchTokenImage(const QString& address) {
  // StrictMode rejects malformed addresses. A host is required, and only http and https pass.
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return readyFuture(QByteArray());

  // The shared promise stays alive through the lambdas that capture it, after this function
  // returns.
  auto promise = std::make_shared<QPromise<QByteArray>>();
  promise->start();
  if (!isFileServerAddress(url)) {
    // Another host never sees the file server's token.
    getPicture(url, {}).then([promise](const HttpReply& reply) { finish(promise, reply.ok() ? reply.body : QByteArray()); });
    return promise->future();
  }
  AuthServiceClient::loadToken().then([url, promise](const QVariantMap& view) {
    const QString token = view.value(QStringLiteral("access_token")).toString();
    if (token.isEmpty()) return finish(promise, {});
    // An expired stored token is replaced before the first send, not after a 401.
    if (view.value(QStringLiteral("isExpired")).toBool()) return renewAndFetch(url, promise);
    fetchWithToken(url, token, true, promise);
  });
  return promise->future();
}

}  // namespace galleries
