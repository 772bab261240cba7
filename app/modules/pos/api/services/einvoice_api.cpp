/*
 * Builds the provider's POST requests and turns each outcome into a Reply. postJson and postForm
 * only encode the body and pick the content type. The shared post() joins the configured base
 * address with the path, sets the bearer and sends through HttpClient. A missing base address or a
 * rejected token yields an already finished future with an error.
 */
#include "modules/pos/api/services/einvoice_api.h"

#include <QUrl>
#include <QUrlQuery>

#include "config/async.h"
#include "config/http_client.h"
#include "config/install_settings.h"

namespace EinvoiceApi {

namespace {

QFuture<Reply> post(const QString& path, const QByteArray& contentType, const QByteArray& body, const QString& token) {
  const auto base = InstallSettings::value(InstallSettings::kEinvoiceApiUrl);
  // Without a configured base address nothing is sent: the reply stays unanswered and carries the
  // settings' missing message.
  if (!base) {
    Reply reply;
    reply.error = InstallSettings::missingMessage(InstallSettings::kEinvoiceApiUrl);
    return readyFuture(reply);
  }
  QNetworkRequest request(QUrl(HttpClient::join(*base, path)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  // A non-empty token that setBearer rejects stops the call before sending. An empty token sends
  // no Authorization header.
  if (!token.isEmpty() && !HttpClient::setBearer(request, token)) {
    Reply reply;
    reply.error = QStringLiteral("stored e-invoice token is damaged");
    return readyFuture(reply);
  }
  return HttpClient::send(request, "POST", body).then([](const HttpReply& http) {
    Reply reply;
    reply.answered = http.answered();
    reply.status = http.status;
    // With no HTTP status the reply carries the sender's error, or "no answer" when that error is
    // empty, and json stays unset.
    if (!reply.answered) {
      reply.error = http.error.isEmpty() ? QStringLiteral("no answer") : http.error;
      return reply;
    }
    reply.json = JsonUtil::parse(http.body);
    // isJson comes from the parser's discarded flag, so an unparsable body is flagged whatever the
    // status.
    reply.isJson = !reply.json.is_discarded();
    if (!reply.isJson) reply.error = QStringLiteral("answer is not JSON");
    return reply;
  });
}

}  // namespace

QFuture<Reply> postJson(const QString& path, const Json& body, const QString& token) {
  return post(path, "application/json", JsonUtil::dump(body).toUtf8(), token);
}

QFuture<Reply> postForm(const QString& path, const Form& fields, const QString& token) {
  return post(path, "application/x-www-form-urlencoded", encodeForm(fields), token);
}

QByteArray encodeForm(const Form& fields) {
  // QUrlQuery leaves "+" as it is, which a server reads as a blank: each part is
  // percent-encoded here and handed over already encoded.
  QUrlQuery query;
  for (const auto& [name, value] : fields)
    query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name)),
                       QString::fromLatin1(QUrl::toPercentEncoding(value)));
  // FullyEncoded keeps the percent escapes made above, so the value "a+b" is sent as "a%2Bb".
  return query.query(QUrl::FullyEncoded).toLatin1();
}

// "AB/C" becomes "AB%2FC", so a value can never add a segment to the path.
QString pathSegment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace EinvoiceApi
