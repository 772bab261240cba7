#pragma once

// One request to an outside server (community, file server) through the shared network
// manager, as a future that always finishes with what happened and never throws.

#include <QByteArray>
#include <QFuture>
#include <QNetworkRequest>
#include <QString>

struct HttpReply {
  enum class Outcome {
    NotConfigured,  // the server's address is missing from the installation settings: nothing was sent
    NetworkError,   // the request failed without an HTTP answer (also a refused redirect)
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

// Seconds without a byte after which a call ends with the error "timeout".
inline constexpr int kStallLimitMs = 60000;

// "Authorization: Bearer <token>" on the request, following redirects only within the
// request's own scheme, host and port, so the token never reaches another server. A
// token holding control characters (a damaged record) is not sent; returns whether the
// header was set.
bool setBearer(QNetworkRequest& request, const QString& token);

// Sends `verb` ("GET", "POST") with `body`. A request without a redirect policy of its
// own follows no redirect that leaves its origin either.
QFuture<HttpReply> send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body = {});

// The base address without trailing "/" followed by `path`.
QString join(const QString& base, const QString& path);

}  // namespace HttpClient
