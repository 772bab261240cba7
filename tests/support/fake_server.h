#pragma once

// A loopback HTTP server for tests: answers every request from one handler and records
// what it received. Listens on 127.0.0.1 at a free port.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerRequest>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>

class FakeServer : public QAbstractHttpServer {
 public:
  struct Request {
    QString method;
    QString path;
    QUrl url;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
  };
  struct Response {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers{};  // more headers, such as "Location"
  };
  using Handler = std::function<Response(const Request&)>;

  // Listens on `address` (127.0.0.1, or 127.0.0.2 as a second host).
  explicit FakeServer(const QHostAddress& address = QHostAddress::LocalHost);
  // Base address such as "http://127.0.0.1:12345" (no trailing slash).
  QString baseUrl() const { return baseUrl_; }
  // A port where nothing listens (for "closed port" cases).
  static quint16 closedPort();

  // Default handler: 404 with an empty body.
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  // Answers one path (any method) with a fixed response; other paths use the handler.
  void reply(const QString& path, int status, const QByteArray& body);

  const QList<Request>& requests() const { return requests_; }
  Request lastRequest() const { return requests_.isEmpty() ? Request{} : requests_.last(); }
  void clearRequests() { requests_.clear(); }

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

 private:
  QString baseUrl_;
  Handler handler_;
  QMap<QString, Response> fixed_;
  QList<Request> requests_;
};

// A loopback server that answers every request with raw bytes in steps: each step waits
// its delay, then writes its bytes; after the last step the connection stays open and
// silent. For slow answers and stalls that a real HTTP server would not produce.
class RawServer : public QTcpServer {
 public:
  struct Step {
    int delayMs = 0;
    QByteArray bytes;
  };
  explicit RawServer(QList<Step> steps);
  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

 private:
  QList<Step> steps_;
};

// A loopback server that answers every request with `head` and then body bytes without
// end, as fast as the client takes them, until the client goes away: an answer that
// keeps coming.
class EndlessServer : public QTcpServer {
 public:
  explicit EndlessServer(QByteArray head);
  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
  qint64 bytesSent() const { return sent_; }
  // The client closed the connection.
  bool clientGone() const { return gone_; }

 private:
  QByteArray head_;
  qint64 sent_ = 0;
  bool gone_ = false;
  QList<QPointer<QTcpSocket>> watched_;
};
