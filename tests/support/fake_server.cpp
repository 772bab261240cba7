/*
 * Three loopback servers for network tests. FakeServer takes requests already parsed by Qt's HTTP
 * layer, records each one, answers from a per-path fixed table or else from the handler, and
 * writes the chosen response. RawServer ignores what the client sends and, after the first bytes
 * arrive, writes scripted byte steps on timers. EndlessServer writes its head and then keeps about
 * 1 MB of filler queued for as long as the client reads. It notices the client leaving through the
 * socket's disconnect signal and through a 50 ms probe that peeks at the socket.
 */
#include "support/fake_server.h"

#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <sys/socket.h>

namespace {
// Gives the text stored in Request::method; any method not listed here is recorded as "OTHER".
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

FakeServer::FakeServer(const QHostAddress& address) {
  // Port 0 lets the system choose a free port, and listen returns the port it chose, which goes
  // into baseUrl_.
  const quint16 port = listen(address, 0);
  baseUrl_ = QStringLiteral("http://%1:%2").arg(address.toString()).arg(port);
  handler_ = [](const Request&) { return Response{404, {}, "text/plain", {}}; };
}

// The port is bound only long enough to learn its number and is closed before returning, so
// nothing listens on it afterwards.
quint16 FakeServer::closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

void FakeServer::reply(const QString& path, int status, const QByteArray& body) {
  fixed_.insert(path, Response{status, body, "application/json", {}});
}

bool FakeServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  Request r;
  r.method = methodName(request.method());
  r.url = request.url();
  r.path = request.url().path();
  // Names are lowered here so Request::header can match in any case; QMap::insert keeps only the
  // last value of a repeated header.
  for (const auto& [name, value] : request.headers()) r.headers.insert(name.toLower(), value);
  r.body = request.body();
  // The request is recorded before a response is chosen, so requests() already lists it while the
  // handler runs.
  requests_.append(r);
  // Matching uses the path alone, so any method and any query string hit a fixed reply:
  // reply("/a", ...) also answers "GET /a?x=1".
  const Response response = fixed_.contains(r.path) ? fixed_.value(r.path) : handler_(r);
  QHttpServerResponder responder = makeResponder(request, socket);
  const auto status = static_cast<QHttpServerResponder::StatusCode>(response.status);
  // With no extra headers, the one-call write sets the content type and length itself.
  if (response.headers.isEmpty()) {
    responder.write(response.body, response.contentType, status);
    return true;
  }
  // Extra headers force a part-by-part write, in this order: status line, Content-Type,
  // Content-Length, the extra headers, then the body.
  responder.writeStatusLine(status);
  responder.writeHeader("Content-Type", response.contentType);
  responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
  for (const auto& [name, value] : response.headers) responder.writeHeader(name, value);
  responder.writeBody(response.body);
  return true;
}

RawServer::RawServer(QList<Step> steps) : steps_(std::move(steps)) {
  listen(QHostAddress::LocalHost, 0);
  connect(this, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = nextPendingConnection()) {
      // Starts answering once the request's head has arrived.
      auto started = std::make_shared<bool>(false);
      // readyRead can fire several times for one request. readAll throws the bytes away, and the
      // shared flag lets only the first call schedule the steps.
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket, started] {
        socket->readAll();
        if (*started) return;
        *started = true;
        // Delays add up: steps {0,"A"}, {100,"B"}, {50,"C"} write A at 0 ms, B at 100 ms and C at
        // 150 ms after the first read.
        int at = 0;
        for (const Step& step : steps_) {
          at += step.delayMs;
          QTimer::singleShot(at, socket, [socket, bytes = step.bytes] { socket->write(bytes); });
        }
      });
    }
  });
}

EndlessServer::EndlessServer(QByteArray head) : head_(std::move(head)) {
  listen(QHostAddress::LocalHost, 0);
  connect(this, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = nextPendingConnection()) {
      // All connections share one 64 KiB block of 'x'.
      static const QByteArray chunk(64 * 1024, 'x');
      auto more = [this, socket] {
        // Keeps about 1 MB queued: the client's pace sets the flow.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 20))
          sent_ += socket->write(chunk);
      };
      auto started = std::make_shared<bool>(false);
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket, started, more] {
        socket->readAll();
        if (*started) return;
        *started = true;
        socket->write(head_);
        more();
      });
      // Each drain of the write buffer tops the queue up again, so sending follows the reader's
      // pace.
      connect(socket, &QTcpSocket::bytesWritten, socket, more);
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // One disconnect from any client sets the flag, and nothing clears it.
        gone_ = true;
        socket->deleteLater();
      });
      // QPointer turns a deleted socket into null, which the probe treats as gone.
      watched_.append(socket);
    }
  });
  // Some network stacks tell a client's close to a socket that only writes late, or only
  // as an error: the socket itself is asked as well.
  auto* probe = new QTimer(this);
  connect(probe, &QTimer::timeout, this, [this] {
    for (const QPointer<QTcpSocket>& socket : std::as_const(watched_)) {
      if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
        gone_ = true;
        continue;
      }
      char byte = 0;
      // A non-blocking one-byte peek leaves the data unread. A result of 0 means the peer closed;
      // an error other than "no data yet" or an interrupted call means the connection failed.
      const ssize_t peeked = ::recv(int(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
      if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) gone_ = true;
    }
  });
  // The timer is owned by the server, so it probes every 50 ms for the server's whole life.
  probe->start(50);
}
