#include "config/http_client.h"

#include "config/network.h"

namespace HttpClient {

bool setBearer(QNetworkRequest& request, const QString& token) {
  const QByteArray value = "Bearer " + token.toUtf8();
  if (!Network::isSafeHeaderValue(value)) return false;
  request.setRawHeader("Authorization", value);
  return true;
}

QFuture<HttpReply> send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body) {
  // The shared sender keeps the rules of every outside call: credentials never follow a
  // redirect to another origin, unsafe header values are refused, a stall ends in "timeout".
  return Network::send(verb, request, body).then([](const Network::Reply& reply) {
    HttpReply result;
    result.outcome = reply.answered ? HttpReply::Outcome::Answered : HttpReply::Outcome::NetworkError;
    result.status = reply.status;
    result.body = reply.body;
    result.error = reply.error;
    return result;
  });
}

QString join(const QString& base, const QString& path) {
  QString address = base;
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  return address + path;
}

}  // namespace HttpClient
