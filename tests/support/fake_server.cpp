#include "support/fake_server.h"

#include <QHttpServerResponder>
#include <QTcpServer>

namespace {
QString methodName(QHttpServerRequest::Method m) {
  switch (m) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    default: return QStringLiteral("OTHER");
  }
}
}  // namespace

FakeServer::FakeServer() {
  const quint16 port = listen(QHostAddress::LocalHost, 0);
  baseUrl_ = QStringLiteral("http://127.0.0.1:%1").arg(port);
  handler_ = [](const Request&) { return Response{404, {}, "text/plain"}; };
}

quint16 FakeServer::closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

void FakeServer::reply(const QString& path, int status, const QByteArray& body) {
  fixed_.insert(path, Response{status, body, "application/json"});
}

bool FakeServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  Request r;
  r.method = methodName(request.method());
  r.url = request.url();
  r.path = request.url().path();
  for (const auto& [name, value] : request.headers()) r.headers.insert(name.toLower(), value);
  r.body = request.body();
  requests_.append(r);
  const Response response = fixed_.contains(r.path) ? fixed_.value(r.path) : handler_(r);
  QHttpServerResponder responder = makeResponder(request, socket);
  if (response.headers.isEmpty()) {
    responder.write(response.body, response.contentType, static_cast<QHttpServerResponder::StatusCode>(response.status));
  } else {
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    responder.writeHeader("Content-Type", response.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    for (const auto& [name, value] : response.headers) responder.writeHeader(name, value);
    responder.writeBody(response.body);
  }
  return true;
}
