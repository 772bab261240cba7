#pragma once

// One request to an outside server (community, file server) through the shared sender
// (config/network.h), as a future that always finishes with what happened and never
// throws.

#include <QByteArray>
#include <QFuture>
#include <QNetworkRequest>
#include <QString>

struct HttpReply {
  enum class Outcome {
    NotConfigured,  // the server's address is missing from the installation settings: nothing was sent
    NetworkError,   // the request failed without an HTTP answer
    Answered,       // the server answered with `status`
  };
  Outcome outcome = Outcome::NetworkError;
  int status = 0;
  QByteArray body;
  QString error;  // why there is no answer ("timeout" after a stall)

  bool answered() const { return outcome == Outcome::Answered; }
  bool ok() const { return answered() && status == 200; }
};

namespace HttpClient {

// "Authorization: Bearer <token>" on the request. A token holding control characters (a
// damaged record) is not sent; returns whether the header was set.
bool setBearer(QNetworkRequest& request, const QString& token);

// Sends `verb` ("GET", "POST") with `body` through Network::send, so the shared rules
// hold: no credential follows a redirect to another origin, a stall ends in "timeout".
QFuture<HttpReply> send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body = {});

// The base address without trailing "/" followed by `path`.
QString join(const QString& base, const QString& path);

}  // namespace HttpClient
