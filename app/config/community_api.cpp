/*
 * Sends GET requests to the community server: the base address from the installation settings, the
 * path joined to it, an optional percent-encoded query and JSON headers. A failure before sending
 * comes back as an already finished future.
 */
#include "config/community_api.h"

#include <QUrl>

#include "config/async.h"
#include "config/install_settings.h"

namespace CommunityApi {

QString encodeQuery(const Query& query) {
  QStringList parts;
  for (const auto& [key, value] : query)
    parts << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
  return parts.join(QLatin1Char('&'));
}

QFuture<HttpReply> get(const QString& path, const Query& query, const Options& options) {
  const auto base = InstallSettings::value(InstallSettings::kCommunityServerUrl);
  // Without a base address nothing is sent, and the reply is finished at once with NotConfigured.
  if (!base) {
    HttpReply early;
    early.outcome = HttpReply::Outcome::NotConfigured;
    early.error = InstallSettings::missingMessage(InstallSettings::kCommunityServerUrl);
    return readyFuture(early);
  }
  QString address = HttpClient::join(*base, path);
  if (!query.isEmpty()) address += QLatin1Char('?') + encodeQuery(query);
  QNetworkRequest request(QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode));
  request.setRawHeader("Accept", "application/json");
  if (options.contentType) request.setRawHeader("Content-Type", "application/json");
  // A bearer that cannot be set gives an error reply instead of a request sent without it.
  if (!options.bearer.isEmpty() && !HttpClient::setBearer(request, options.bearer)) {
    HttpReply refused;
    refused.error = QStringLiteral("the stored token is damaged");
    return readyFuture(refused);
  }
  return HttpClient::send(request, "GET");
}

}  // namespace CommunityApi
