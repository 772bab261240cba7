/*
 * Sends HTTP requests through a per-thread QNetworkAccessManager, each one as a self-deleting
 * Call. A Call follows redirects by hand, ends on silence or on optional connect and answer
 * limits, caps the answer size, and resolves its QFuture with one Reply. send and sendFile build
 * the Call, refuse it when any header holds a control character, then start it. finished either
 * follows a redirect by restarting the same Call or completes it, and credential headers are
 * dropped once a redirect leaves the first origin.
 */
#include "config/network.h"

#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <memory>

#include "config/async.h"

QNetworkAccessManager& networkManager() {
  // One per thread: a manager must live in the thread that uses it.
  // Never destroyed: clients may still hold replies while the application shuts down.
  thread_local auto* manager = new QNetworkAccessManager;
  return *manager;
}

namespace Network {

namespace {

// The milliseconds without any sign of life after which a call is aborted. Signs of life are
// metadata, data, and upload or download progress. The value is shared by every call.
int g_idleTimeoutMs = 60000;

const QByteArray kCredentialHeaders[] = {"Authorization", "Cookie", "Proxy-Authorization"};

// Whole megabytes print with no decimal and others with one: 10485760 gives "10" and 1572864 gives
// "1.5".
QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1 << 20), 'f', bytes % (1 << 20) ? 1 : 0); }

// One call, from the first request to the last redirect; deletes itself when done.
class Call : public QObject {
 public:
  Call(const QByteArray& verb, const QNetworkRequest& request, const QByteArray& body, Options options,
       const QString& bodyFile = QString())
      : verb_(verb.toUpper()), request_(request), body_(body), bodyFile_(bodyFile), options_(options),
        origin_(request.url()) {
    idle_.setSingleShot(true);
    // phase_ first limits the time until the request has been sent, then, from requestSent on, the
    // time until the answer. Both timers end the call through timeOut.
    phase_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, &Call::timeOut);
    connect(&phase_, &QTimer::timeout, this, &Call::timeOut);
    promise_.start();
  }

  QFuture<Reply> future() { return promise_.future(); }

  void start() {
    // Each attempt, including one after a redirect, collects its body starting from empty.
    received_.clear();
    // Redirects come back to finished unfollowed, so follow can apply the origin and method rules
    // to each hop.
    request_.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request_.setTransferTimeout(0);  // silence is watched here, not by Qt
    QNetworkAccessManager& nam = networkManager();
    if (!bodyFile_.isEmpty()) {
      // A body too large to hold is read from its file as it is sent; each attempt (a
      // redirect within the origin) reads it from the start again.
      auto* file = new QFile(bodyFile_);
      if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return fail(QStringLiteral("body file not readable"));
      }
      request_.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
      reply_ = verb_ == "POST" ? nam.post(request_, file)
                               : verb_ == "PUT" ? nam.put(request_, file) : nam.sendCustomRequest(request_, verb_, file);
      // The reply owns the file, so the file is closed and freed along with the reply.
      file->setParent(reply_);
    } else if (verb_ == "GET" && body_.isEmpty())
      reply_ = nam.get(request_);
    else if (verb_ == "POST")
      reply_ = nam.post(request_, body_);
    else if (verb_ == "PUT")
      reply_ = nam.put(request_, body_);
    else if (verb_ == "DELETE" && body_.isEmpty())
      reply_ = nam.deleteResource(request_);
    else
      reply_ = nam.sendCustomRequest(request_, verb_, body_);

    // Every sign of progress restarts the idle timer, so only silence ends the call, never a long
    // transfer.
    auto alive = [this] { idle_.start(g_idleTimeoutMs); };
    connect(reply_, &QNetworkReply::metaDataChanged, this, alive);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &Call::checkAnnouncedSize);
    connect(reply_, &QNetworkReply::readyRead, this, alive);
    connect(reply_, &QNetworkReply::readyRead, this, [this] { takeBytes(reply_); });
    connect(reply_, &QNetworkReply::uploadProgress, this, alive);
    connect(reply_, &QNetworkReply::downloadProgress, this, alive);
    // Once the whole request is out, the connect limit gives way to the answer limit. A limit of
    // zero or less means there is none.
    connect(reply_, &QNetworkReply::requestSent, this, [this] {
      phase_.stop();
      if (options_.answerTimeoutMs > 0) phase_.start(options_.answerTimeoutMs);
    });
    connect(reply_, &QNetworkReply::finished, this, &Call::finished);
    idle_.start(g_idleTimeoutMs);
    if (options_.connectTimeoutMs > 0) phase_.start(options_.connectTimeoutMs);
  }

  void fail(const QString& error) {
    Reply r;
    r.error = error;
    r.timedOut = timedOut_;
    r.tooLarge = tooLarge_;
    r.url = request_.url();
    complete(r);
  }

 private:
  void timeOut() {
    timedOut_ = true;
    if (reply_) reply_->abort();  // emits finished
  }

  // The body is taken as it arrives, so that its size is known at every moment and a
  // call over its limit ends before the rest is read.
  void takeBytes(QNetworkReply* reply) {
    if (!reply || tooLarge_) return;
    const qint64 limit = options_.maxAnswerBytes;
    // Without a limit, all available bytes are read. With a limit, room is what it still allows:
    // with a limit of 1000 and 900 bytes received, room is 100, and 150 bytes waiting refuses the
    // answer.
    const qint64 room = limit > 0 ? limit - received_.size() : reply->bytesAvailable();
    if (limit > 0 && reply->bytesAvailable() > room) return refuseTooLarge();
    received_ += reply->read(room);
  }

  void checkAnnouncedSize() {
    if (!reply_ || options_.maxAnswerBytes <= 0) return;
    // An announced Content-Length refuses an oversized answer before its body arrives. An answer
    // without that header is checked only as its bytes come in.
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > options_.maxAnswerBytes) refuseTooLarge();
  }

  void refuseTooLarge() {
    tooLarge_ = true;
    if (reply_) reply_->abort();  // emits finished
  }

  void finished() {
    idle_.stop();
    phase_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // deleteLater rather than delete, since this runs from the reply's own finished signal.
    // Clearing reply_ first leaves timeOut and refuseTooLarge nothing to abort.
    reply->deleteLater();
    // A timeout takes precedence over whatever the aborted reply carries.
    if (timedOut_) return fail(QStringLiteral("timeout"));
    // Reads the last bytes still buffered in the reply, which may also go over the size limit.
    takeBytes(reply);
    if (tooLarge_)
      return fail(QStringLiteral("the answer of %1 is larger than %2 MB: refused")
                      .arg(request_.url().host(), megabytes(options_.maxAnswerBytes)));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.toInt();
    const bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    // A redirect is followed only when the reply carries both a redirect status and a target. The
    // target is resolved against the current address, so a relative Location works.
    if (status.isValid() && redirect && target.isValid()) return follow(code, request_.url().resolved(target.toUrl()));

    Reply r;
    r.body = std::move(received_);
    r.url = request_.url();
    // Any HTTP status counts as answered, including 404 or 500. Only a reply without a status
    // carries Qt's error text.
    if (status.isValid()) {
      r.answered = true;
      r.status = code;
    } else {
      r.error = reply->errorString();
    }
    complete(r);
  }

  void follow(int code, const QUrl& next) {
    // redirects_ counts hops: with maxRedirects 5, the sixth redirect fails the call.
    if (++redirects_ > options_.maxRedirects) return fail(QStringLiteral("too many redirects"));
    const QString scheme = next.scheme().toLower();
    if (!next.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
      return fail(QStringLiteral("redirect to an unusable address refused"));

    // 303, and 301/302 of a POST, continue as a GET without the body (as browsers do).
    const bool keepMethod = code == 307 || code == 308 || (verb_ != "POST" && code != 303) || verb_ == "HEAD";
    if (!keepMethod) {
      verb_ = "GET";
      body_.clear();
      bodyFile_.clear();
      request_.setHeader(QNetworkRequest::ContentLengthHeader, QVariant());
      request_.setRawHeader("Content-Type", QByteArray());
    }
    // Once the call has left its origin, the credentials stay behind for good.
    if (!sameOrigin(origin_, next)) {
      // A call that still carries a body after the method rule, such as a POST answered with 307,
      // fails rather than send that body to another origin.
      if (!body_.isEmpty() || !bodyFile_.isEmpty()) return fail(QStringLiteral("redirect of the request body to another server refused"));
      for (const QByteArray& name : kCredentialHeaders) request_.setRawHeader(name, QByteArray());
    }
    request_.setUrl(next);
    // start reuses this Call, so the timers, the redirect count and the promise carry over to the
    // next hop.
    start();
  }

  void complete(const Reply& r) {
    promise_.addResult(r);
    promise_.finish();
    // complete is the one exit from a Call: the promise gets its result and finishes, and the Call
    // is deleted once control returns to the event loop.
    deleteLater();
  }

  QByteArray verb_;
  QNetworkRequest request_;
  QByteArray body_;
  QString bodyFile_;
  Options options_;
  // Every redirect is compared with this first address, not with the previous hop, so coming back
  // to the origin does not restore credentials already cleared.
  const QUrl origin_;
  QPromise<Reply> promise_;
  QPointer<QNetworkReply> reply_;
  QByteArray received_;  // the body of the current attempt so far
  QTimer idle_;
  QTimer phase_;
  int redirects_ = 0;
  bool timedOut_ = false;
  bool tooLarge_ = false;
};

}  // namespace

bool sameOrigin(const QUrl& a, const QUrl& b) {
  auto port = [](const QUrl& u) { return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80); };
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

bool isSafeHeaderValue(const QByteArray& value) {
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes below 0x20 and DEL refuse the value, while bytes from 0x80 up pass.
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

namespace {
// A refused request gets a future that is already finished. The Call still deletes itself through
// complete, and nothing is sent.
QFuture<Reply> start(Call* call, const QNetworkRequest& request) {
  QFuture<Reply> future = call->future();
  for (const QByteArray& name : request.rawHeaderList()) {
    // The value is never put in the message: it may be a token.
    if (!isSafeHeaderValue(request.rawHeader(name)) || !isSafeHeaderValue(name)) {
      call->fail(QStringLiteral("header %1 holds a control character: nothing was sent").arg(QString::fromLatin1(name)));
      return future;
    }
  }
  call->start();
  return future;
}
}  // namespace

QFuture<Reply> send(const QByteArray& verb, QNetworkRequest request, const QByteArray& body, Options options) {
  return start(new Call(verb, request, body, options), request);
}

QFuture<Reply> sendFile(const QByteArray& verb, QNetworkRequest request, const QString& bodyFile, Options options) {
  return start(new Call(verb, request, QByteArray(), options, bodyFile), request);
}

int idleTimeoutMs() { return g_idleTimeoutMs; }
// The value is read each time a timer restarts, so a change also reaches calls already running.
void setIdleTimeoutMs(int ms) { g_idleTimeoutMs = ms; }

}  // namespace Network
