#include "config/http_client.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QPromise>
#include <memory>

#include "config/network.h"

namespace HttpClient {

bool setBearer(QNetworkRequest& request, const QString& token) {
  for (const QChar c : token)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  return true;
}

QFuture<HttpReply> send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body) {
  if (!request.attribute(QNetworkRequest::RedirectPolicyAttribute).isValid())
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  if (request.transferTimeout() == 0) request.setTransferTimeout(kStallLimitMs);

  QNetworkReply* reply = nullptr;
  if (verb == "GET")
    reply = networkManager().get(request);
  else if (verb == "POST")
    reply = networkManager().post(request, body);
  else
    reply = networkManager().sendCustomRequest(request, verb, body);

  auto promise = std::make_shared<QPromise<HttpReply>>();
  QFuture<HttpReply> future = promise->future();
  promise->start();
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise] {
    HttpReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.body = reply->readAll();
    if (status.isValid()) {
      result.outcome = HttpReply::Outcome::Answered;
      result.status = status.toInt();
    } else {
      result.outcome = HttpReply::Outcome::NetworkError;
      // A transfer time-out shows up as a cancelled operation.
      result.error = reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("timeout")
                                                                              : reply->errorString();
    }
    promise->addResult(result);
    promise->finish();
    reply->deleteLater();
  });
  return future;
}

QString join(const QString& base, const QString& path) {
  QString address = base;
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  return address + path;
}

}  // namespace HttpClient
