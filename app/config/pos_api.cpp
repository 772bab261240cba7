/*
 * Frames every POS back-end call. sendFramed checks the token source and base address, builds the
 * request and its headers, and hands it to a sender lambda chosen by the caller. It then maps the
 * Network::Reply onto a PosReply. send, postFile and postMultipart differ only in body and lambda,
 * and bulkDelete puts a NotifyBack outcome over post. The token source is a process-wide static
 * that setTokenSource replaces and each non-anonymous call reads.
 */
#include "config/pos_api.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QUuid>
#include <functional>

#include "config/async.h"
#include "config/install_settings.h"
#include "config/network.h"

// Without an answer the reply fails whatever the list holds, so the status 0 of a network error
// never matches; an empty list accepts nothing.
bool PosReply::isSuccess(std::initializer_list<int> accepted) const {
  if (!answered()) return false;
  for (int s : accepted)
    if (s == status) return true;
  return false;
}

Json PosReply::json() const { return JsonUtil::parse(body); }

QString PosReply::serverError() const { return PosApi::serverErrorText(body); }

namespace PosApi {

// For example, {"errors":{"name":["is required"]}} gives "is required", {"errors":[{"code":1}]}
// gives that object as JSON text, and {"message":"x"} gives "x".
QString serverErrorText(const QByteArray& body) {
  const Json doc = JsonUtil::parse(body);
  if (doc.is_object()) {
    auto errors = doc.find("errors");
    if (errors != doc.end()) {
      // Either {"field": ["first message", ...]} or ["first message", ...].
      const Json* first = nullptr;
      if (errors->is_object() && !errors->empty()) first = &errors->begin().value();
      if (errors->is_array() && !errors->empty()) first = &errors->front();
      // One level of array is unwrapped, so a field's list of messages yields its first message.
      if (first && first->is_array() && !first->empty()) first = &first->front();
      if (first && first->is_string()) return JsonUtil::str(first->get<std::string>());
      if (first && !first->is_null()) return JsonUtil::dump(*first);
    }
    // Also reached when "errors" held nothing usable, such as an empty list or null.
    for (const char* key : {"message", "error_description"}) {
      const QString text = JsonUtil::text(doc, key);
      if (!text.isEmpty()) return text;
    }
  }
  // A body that is not a JSON object, or that has none of these keys, is returned as it is,
  // possibly empty.
  return QString::fromUtf8(body);
}

namespace {

// A function-local static is built on first use, so setTokenSource and every call reach the same
// object whatever the start-up order.
TokenSource& tokenSource() {
  static TokenSource source;
  return source;
}

// The token, base address and headers of every call; `post` sends the request once they
// are in place. Nothing is sent without a base address, nor without a stored token unless
// the call is anonymous (then neither "Accept" nor "Authorization" is set).
// `contentType` is set when not empty.
QFuture<PosReply> sendFramed(const QString& path, const QByteArray& contentType, Options options,
                             const std::function<QFuture<Network::Reply>(const QNetworkRequest&, Network::Options)>& post) {
  PosReply early;
  std::optional<Json> token;
  if (!options.anonymous) {
    const TokenSource& source = tokenSource();
    // With no source installed, the call is treated as having nothing stored and ends with
    // NoToken.
    StoredToken stored = source ? source() : StoredToken{};
    // Damage is checked before the record, so a damaged record reports TokenError and the call
    // sends nothing.
    if (stored.damage) {
      early.outcome = PosReply::Outcome::TokenError;
      early.error = *stored.damage;
      return readyFuture(early);
    }
    token = std::move(stored.record);
    if (!token) {
      early.outcome = PosReply::Outcome::NoToken;
      return readyFuture(early);
    }
  }
  // Anonymous calls skip the token but still need the base address.
  const auto base = InstallSettings::value(InstallSettings::kPosApiBaseUrl);
  if (!base) {
    early.outcome = PosReply::Outcome::NotConfigured;
    early.error = InstallSettings::missingMessage(InstallSettings::kPosApiBaseUrl);
    return readyFuture(early);
  }

  QString address = *base;
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  QNetworkRequest request(QUrl(address + path));
  if (token) {
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer " + JsonUtil::text(*token, "access_token").toUtf8());
  }
  if (!contentType.isEmpty()) request.setRawHeader("Content-Type", contentType);

  // Only the answer limit is passed on; the timeouts and the redirect count keep the
  // Network::Options defaults (the idle limit only, five redirects).
  Network::Options limits;
  limits.maxAnswerBytes = options.maxAnswerBytes;
  // The request's own address is kept so it can be compared with the address the answer came from.
  const QUrl home = request.url();
  return post(request, limits).then([home, options](const Network::Reply& sent) {
    PosReply result;
    result.body = sent.body;
    result.status = sent.status;
    result.outcome = sent.answered ? PosReply::Outcome::Answered : PosReply::Outcome::NetworkError;
    result.error = sent.error;
    result.url = sent.url;
    // With homeAnswerOnly, an answer that a redirect brought from another origin becomes a network
    // error and its body is cleared, so callers never parse it.
    if (sent.answered && options.homeAnswerOnly && !Network::sameOrigin(home, sent.url)) {
      result.outcome = PosReply::Outcome::NetworkError;
      result.status = 0;
      result.body.clear();
      result.error = QStringLiteral("the answer came from another server (%1): refused").arg(sent.url.host());
    }
    return result;
  });
}

// The JSON content type of a call, which an anonymous call does not send.
QByteArray jsonType(bool withBody, Options options) {
  // An anonymous call gets no JSON type even with a body, and a GET gets one only when
  // contentTypeOnGet is set.
  return !options.anonymous && (withBody || options.contentTypeOnGet) ? QByteArray("application/json") : QByteArray();
}

}  // namespace

void setTokenSource(TokenSource source) { tokenSource() = std::move(source); }

QFuture<PosReply> send(Method method, const QString& path, const std::optional<Json>& body, Options options) {
  // Only POST carries a body; a body passed with Method::Get is not sent.
  const bool withBody = method == Method::Post;
  const QByteArray payload = withBody && body ? QByteArray::fromStdString(body->dump()) : QByteArray();
  return sendFramed(path, jsonType(withBody, options), options,
                    [withBody, payload](const QNetworkRequest& request, Network::Options limits) {
                      return Network::send(withBody ? "POST" : "GET", request, payload, limits);
                    });
}

QFuture<PosReply> postFile(const QString& path, const QString& jsonFile, Options options) {
  return sendFramed(path, jsonType(true, options), options,
                    [jsonFile](const QNetworkRequest& request, Network::Options limits) {
                      return Network::sendFile("POST", request, jsonFile, limits);
                    });
}

QByteArray contentDisposition(const QString& field, const QString& fileName) {
  // CR and LF are removed before quoting, so a file name cannot end the header line.
  QString safe = fileName;
  safe.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  QString quoted = safe;
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  QByteArray out = "form-data; name=\"" + field.toUtf8() + "\"; filename=\"" + quoted.toUtf8() + "\"";
  bool ascii = true;
  // The check runs on the name before escaping; "hóa.pdf", for example, also gets
  // filename*=UTF-8''h%C3%B3a.pdf.
  for (QChar c : safe) ascii = ascii && c.unicode() < 0x80;
  if (!ascii) out += "; filename*=UTF-8''" + safe.toUtf8().toPercentEncoding();
  return out;
}

QByteArray multipartBody(const FilePart& part, const QByteArray& boundary) {
  QByteArray out;
  // The part is laid out as the opening boundary line, two headers, an empty line, the raw
  // content, and then the closing boundary ending in "--".
  out += "--" + boundary + "\r\n";
  out += "Content-Type: " + part.mediaType + "\r\n";
  out += "Content-Disposition: " + contentDisposition(part.field, part.fileName) + "\r\n\r\n";
  out += part.content;
  out += "\r\n--" + boundary + "--\r\n";
  return out;
}

QFuture<PosReply> postMultipart(const QString& path, const FilePart& part, Options options) {
  // Network::send (the one path with the redirect and header rules) takes the body as
  // bytes, so the form is framed here rather than by a streaming multipart device. The
  // form's own content type is sent also by an anonymous call: the server cannot read
  // the body without its boundary.
  const QByteArray boundary = "boundary_" + QUuid::createUuid().toByteArray(QUuid::Id128);
  const QByteArray body = multipartBody(part, boundary);
  return sendFramed(path, "multipart/form-data; boundary=" + boundary, options,
                    [body](const QNetworkRequest& request, Network::Options limits) {
                      return Network::send("POST", request, body, limits);
                    });
}

Json bulkDeleteBody(const QList<qint64>& serverIds) {
  Json ids = Json::array();
  // Ids are pushed as long long, so the JSON holds numbers, not strings.
  for (qint64 id : serverIds) ids.push_back(static_cast<long long>(id));
  return Json{{"ids", ids}, {"action", "delete"}};
}

NotifyFuture bulkDelete(const QString& path, const QList<qint64>& serverIds, QObject* context) {
  return post(path, bulkDeleteBody(serverIds)).then(context, [path](const PosReply& reply) {
    // TokenError, NotConfigured and NetworkError all fall to the default branch, where their error
    // text becomes the data.
    switch (reply.outcome) {
      case PosReply::Outcome::NoToken:
        return NotifyBack::fail(QStringLiteral("Token expired, please login again!"));
      case PosReply::Outcome::Answered:
        // Only 200 counts as success, so a 201 or 204 gives "Error" with that status as data.
        if (reply.status == 200) return NotifyBack::ok(QStringLiteral("Success"));
        return NotifyBack::fail(QStringLiteral("Error"), {}, reply.status);
      default: {
        // Never empty, so a screen always has a reason to show.
        const QString reason = reply.error.isEmpty() ? QStringLiteral("request failed") : reply.error;
        qWarning().noquote() << "❌ " + path + " error: " + reason;
        return NotifyBack::fail(QStringLiteral("Exception"), {}, reason);
      }
    }
  });
}

}  // namespace PosApi
