#pragma once

// The one place that sends HTTP requests to outside servers. Every client (POS
// back-end, login, community, file server, e-invoice, the online check) sends through
// Network::send, never through networkManager() directly, so that these rules hold for
// all of them:
//  - A header value holding CR, LF or another control character is refused before
//    anything is sent: a stored token with a line break cannot inject a header or a
//    second request.
//  - Redirects are followed by hand. Within the same origin (scheme, host, port) the
//    request is repeated as it was; towards another origin the credential headers
//    ("Authorization", "Cookie", "Proxy-Authorization") are dropped, and a redirect that
//    would carry the body to another origin (307/308 of a request with a body) is refused.
//  - A call that receives no byte for idleTimeoutMs() (60 s) ends with the error
//    "timeout". A slow answer that keeps coming has no time limit.
//  - An answer larger than Options::maxAnswerBytes ends the call as soon as that is
//    known (its Content-Length, or the bytes read as they arrive): no server can make
//    the program hold more than the caller expects.

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// The one network access manager of the thread. Clients use Network::send instead.
QNetworkAccessManager& networkManager();

namespace Network {

struct Reply {
  bool answered = false;  // an HTTP status arrived
  int status = 0;
  QByteArray body;
  QString error;      // what went wrong when there is no answer ("timeout" for a stall)
  bool timedOut = false;
  bool tooLarge = false;  // the answer passed Options::maxAnswerBytes
  // The address the answer came from: the request's own, or the last redirect's target.
  QUrl url;
};

// The answer limit of ordinary calls (JSON answers, pictures).
inline constexpr qint64 kAnswerLimit = qint64(16) << 20;
// The answer limit of the full download of a shop's data.
inline constexpr qint64 kLargeAnswerLimit = qint64(256) << 20;

struct Options {
  // Limit on reaching the server and sending the request (0: only the idle limit).
  int connectTimeoutMs = 0;
  // Once the request has been sent, a limit on the whole answer (0: none).
  int answerTimeoutMs = 0;
  // Redirects followed at most.
  int maxRedirects = 5;
  // The largest answer body accepted; a larger one fails the call with `tooLarge` and
  // an error saying so, and no part of it is given.
  qint64 maxAnswerBytes = kAnswerLimit;
};

// Sends `verb` (GET, POST, PUT, DELETE...) with `body` (may be empty). The future always
// finishes with a reply on the calling thread, which needs an event loop; it never throws.
QFuture<Reply> send(const QByteArray& verb, QNetworkRequest request, const QByteArray& body = {},
                    Options options = {});

// `send` with the body read from a file as it goes out (a document too large to hold in
// memory); the same rules apply, the body counting as present.
QFuture<Reply> sendFile(const QByteArray& verb, QNetworkRequest request, const QString& bodyFile,
                        Options options = {});
// Same scheme, host and port (the default port of the scheme when none is given).
bool sameOrigin(const QUrl& a, const QUrl& b);

// A header value that may be sent: no byte below 0x20 and no DEL.
bool isSafeHeaderValue(const QByteArray& value);

// The limit on silence within a call: 60 s. Tests shorten it (and restore it).
int idleTimeoutMs();
void setIdleTimeoutMs(int ms);

}  // namespace Network
