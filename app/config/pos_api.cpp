#include "config/pos_api.h"

#include <QDebug>
#include <QNetworkRequest>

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

// The token, base address and headers of every call; `post` sends the request once they
// are in place. Nothing is sent without a stored token or a base address.
QFuture<PosReply> sendFramed(const QString& path, bool withBody, Options options,
                             const std::function<QFuture<Network::Reply>(const QNetworkRequest&)>& post) {
  PosReply early;
  std::optional<Json> token;
  try {
    token = LoginPosController().getToken();
  } catch (const TokenRecordError& e) {
    early.outcome = PosReply::Outcome::TokenError;
    early.error = QString::fromUtf8(e.what());
    return readyFuture(early);
  }
  if (!token) {
    early.outcome = PosReply::Outcome::NoToken;
    return readyFuture(early);
  }
  const auto base = InstallSettings::value(InstallSettings::kPosApiBaseUrl);
  if (!base) {
    early.outcome = PosReply::Outcome::NotConfigured;
    early.error = InstallSettings::missingMessage(InstallSettings::kPosApiBaseUrl);
    return readyFuture(early);
  }

  QString address = *base;
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  QNetworkRequest request(QUrl(address + path));
  request.setRawHeader("Accept", "application/json");
  request.setRawHeader("Authorization",
                       "Bearer " + JsonUtil::text(*token, "access_token").toUtf8());
  if (withBody || options.contentTypeOnGet) request.setRawHeader("Content-Type", "application/json");

  return post(request).then([](const Network::Reply& sent) {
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
  const bool withBody = method == Method::Post;
  const QByteArray payload = withBody && body ? QByteArray::fromStdString(body->dump()) : QByteArray();
  return sendFramed(path, withBody, options, [withBody, payload](const QNetworkRequest& request) {
    return Network::send(withBody ? "POST" : "GET", request, payload);
  });
}

QFuture<PosReply> postFile(const QString& path, const QString& jsonFile, Options options) {
  return sendFramed(path, true, options, [jsonFile](const QNetworkRequest& request) {
    return Network::sendFile("POST", request, jsonFile);
  });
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
