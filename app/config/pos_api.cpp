#include "config/pos_api.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QUuid>
#include <variant>

#include "config/async.h"
#include "config/install_settings.h"
#include "config/network.h"
#include "modules/users/controllers/login_pos_controller.h"

bool PosReply::isSuccess(std::initializer_list<int> accepted) const {
  if (!answered()) return false;
  for (int s : accepted)
    if (s == status) return true;
  return false;
}

Json PosReply::json() const { return JsonUtil::parse(body); }

QString PosReply::serverError() const { return PosApi::serverErrorText(body); }

namespace PosApi {

QString serverErrorText(const QByteArray& body) {
  const Json doc = JsonUtil::parse(body);
  if (doc.is_object()) {
    auto errors = doc.find("errors");
    if (errors != doc.end()) {
      // Either {"field": ["first message", ...]} or ["first message", ...].
      const Json* first = nullptr;
      if (errors->is_object() && !errors->empty()) first = &errors->begin().value();
      if (errors->is_array() && !errors->empty()) first = &errors->front();
      if (first && first->is_array() && !first->empty()) first = &first->front();
      if (first && first->is_string()) return JsonUtil::str(first->get<std::string>());
      if (first && !first->is_null()) return JsonUtil::dump(*first);
    }
    for (const char* key : {"message", "error_description"}) {
      const QString text = JsonUtil::text(doc, key);
      if (!text.isEmpty()) return text;
    }
  }
  return QString::fromUtf8(body);
}

namespace {

// The request to base address + `path`, with the token headers unless anonymous; or the
// reply that ends the call before anything is sent.
std::variant<QNetworkRequest, PosReply> prepare(const QString& path, bool anonymous) {
  PosReply early;
  std::optional<Json> token;
  if (!anonymous) {
    try {
      token = LoginPosController().getToken();
    } catch (const TokenRecordError& e) {
      early.outcome = PosReply::Outcome::TokenError;
      early.error = QString::fromUtf8(e.what());
      return early;
    }
    if (!token) {
      early.outcome = PosReply::Outcome::NoToken;
      return early;
    }
  }
  const auto base = InstallSettings::value(InstallSettings::kPosApiBaseUrl);
  if (!base) {
    early.outcome = PosReply::Outcome::NotConfigured;
    early.error = InstallSettings::missingMessage(InstallSettings::kPosApiBaseUrl);
    return early;
  }
  QString address = *base;
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  QNetworkRequest request(QUrl(address + path));
  if (token) {
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer " + JsonUtil::text(*token, "access_token").toUtf8());
  }
  return request;
}

QFuture<PosReply> dispatch(const QByteArray& verb, const QNetworkRequest& request, const QByteArray& payload) {
  return Network::send(verb, request, payload).then([](const Network::Reply& sent) {
    PosReply result;
    result.body = sent.body;
    result.status = sent.status;
    result.outcome = sent.answered ? PosReply::Outcome::Answered : PosReply::Outcome::NetworkError;
    result.error = sent.error;
    return result;
  });
}

}  // namespace

QFuture<PosReply> send(Method method, const QString& path, const std::optional<Json>& body, Options options) {
  auto prepared = prepare(path, options.anonymous);
  if (auto* early = std::get_if<PosReply>(&prepared)) return readyFuture(*early);
  QNetworkRequest request = std::get<QNetworkRequest>(prepared);
  const bool withBody = method == Method::Post;
  if (!options.anonymous && (withBody || options.contentTypeOnGet))
    request.setRawHeader("Content-Type", "application/json");
  const QByteArray payload = withBody && body ? QByteArray::fromStdString(body->dump()) : QByteArray();
  return dispatch(withBody ? "POST" : "GET", request, payload);
}

QByteArray contentDisposition(const QString& field, const QString& fileName) {
  QString safe = fileName;
  safe.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  QString quoted = safe;
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  QByteArray out = "form-data; name=\"" + field.toUtf8() + "\"; filename=\"" + quoted.toUtf8() + "\"";
  bool ascii = true;
  for (QChar c : safe) ascii = ascii && c.unicode() < 0x80;
  if (!ascii) out += "; filename*=UTF-8''" + safe.toUtf8().toPercentEncoding();
  return out;
}

QByteArray multipartBody(const FilePart& part, const QByteArray& boundary) {
  QByteArray out;
  out += "--" + boundary + "\r\n";
  out += "Content-Type: " + part.mediaType + "\r\n";
  out += "Content-Disposition: " + contentDisposition(part.field, part.fileName) + "\r\n\r\n";
  out += part.content;
  out += "\r\n--" + boundary + "--\r\n";
  return out;
}

QFuture<PosReply> postMultipart(const QString& path, const FilePart& part, Options options) {
  auto prepared = prepare(path, options.anonymous);
  if (auto* early = std::get_if<PosReply>(&prepared)) return readyFuture(*early);
  QNetworkRequest request = std::get<QNetworkRequest>(prepared);
  // Network::send (the one path with the redirect and header rules) takes the body as
  // bytes, so the form is framed here rather than by a streaming multipart device.
  const QByteArray boundary = "boundary_" + QUuid::createUuid().toByteArray(QUuid::Id128);
  request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
  return dispatch("POST", request, multipartBody(part, boundary));
}

Json bulkDeleteBody(const QList<qint64>& serverIds) {
  Json ids = Json::array();
  for (qint64 id : serverIds) ids.push_back(static_cast<long long>(id));
  return Json{{"ids", ids}, {"action", "delete"}};
}

NotifyFuture bulkDelete(const QString& path, const QList<qint64>& serverIds, QObject* context) {
  return post(path, bulkDeleteBody(serverIds)).then(context, [path](const PosReply& reply) {
    switch (reply.outcome) {
      case PosReply::Outcome::NoToken:
        return NotifyBack::fail(QStringLiteral("Token expired, please login again!"));
      case PosReply::Outcome::Answered:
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
