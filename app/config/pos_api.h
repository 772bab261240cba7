#pragma once

// The one request frame of every call to the POS back-end server (the POS login
// excepted): base address from the installation settings, the stored POS token as a
// bearer, JSON headers and no retry. It sends through Network::send, so a call ends
// only after 60 s without any byte, and the token never follows a redirect to another
// server. Callers add their path, body, accepted statuses and messages.

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <initializer_list>
#include <optional>

#include "config/async.h"
#include "config/json.h"
#include "config/network.h"

struct PosReply {
  enum class Outcome {
    NoToken,       // no POS token stored: nothing was sent
    TokenError,    // the stored token record is damaged: nothing was sent
    NotConfigured, // the base address is missing from the installation settings
    NetworkError,  // the request failed without an HTTP answer
    Answered,      // the server answered with `status`
  };

  Outcome outcome = Outcome::NetworkError;
  int status = 0;
  QByteArray body;
  QString error;  // what went wrong when there is no answer
  QUrl url;       // where the answer came from (the last redirect's target, if any)

  bool answered() const { return outcome == Outcome::Answered; }
  // Answered with one of the accepted statuses (200 unless told otherwise).
  bool isSuccess(std::initializer_list<int> accepted = {200}) const;
  // The body decoded as JSON; a discarded value when it is not JSON.
  Json json() const;
  // The server's own error text: the first message of "errors", else "message" or
  // "error_description", else the raw body.
  QString serverError() const;
};

namespace PosApi {

enum class Method { Get, Post };

// The stored POS token as a call finds it: the record, none (nothing is stored), or a
// stored record that cannot be read, with the reason (damage set).
struct StoredToken {
  std::optional<Json> record;
  std::optional<QString> damage;
};
// Where calls find the token. The POS login that keeps the token lives above this layer
// and installs its reading at start-up (LoginPosController::registerTokenSource); until
// a source is installed no token is found. It is read at every call that needs a token,
// on the caller's thread.
using TokenSource = std::function<StoredToken()>;
void setTokenSource(TokenSource source);

struct Options {
  // The stock calls also send "Content-Type" on their GET.
  bool contentTypeOnGet = false;
  // The offline calls: no stored token needed and no header sent (not even "Accept").
  bool anonymous = false;
  // The largest answer accepted (Network::Options::maxAnswerBytes).
  qint64 maxAnswerBytes = Network::kAnswerLimit;
  // Only an answer of the configured server counts: one that a redirect brought from
  // another origin (where the token was not sent) is a NetworkError, never data.
  bool homeAnswerOnly = false;
};

// One file of a multipart form ("multipart/form-data").
struct FilePart {
  QString field;         // the form field, e.g. "files"
  QString fileName;      // as the server sees it; quotes, backslashes and line ends made safe
  QByteArray mediaType;  // e.g. "text/html"
  QByteArray content;
};

// The "form-data" disposition of a file part: the name quoted with `"` and `\` escaped
// and CR/LF dropped, and an RFC 5987 `filename*` (UTF-8, percent-encoded) when the name
// is not ASCII, so a Vietnamese file name reaches the server whole.
QByteArray contentDisposition(const QString& field, const QString& fileName);
// The form's body with one part, framed by `boundary`.
QByteArray multipartBody(const FilePart& part, const QByteArray& boundary);

// Sends one request to base address + `path`. The future always finishes with a reply;
// it never throws.
QFuture<PosReply> send(Method method, const QString& path, const std::optional<Json>& body = std::nullopt,
                       Options options = {});
inline QFuture<PosReply> get(const QString& path, Options options = {}) {
  return send(Method::Get, path, std::nullopt, options);
}
inline QFuture<PosReply> post(const QString& path, const Json& body, Options options = {}) {
  return send(Method::Post, path, body, options);
}

// POST of a multipart form with one file part, in the same frame as `send` (base address,
// token rule, redirect rules). The boundary is random per request.
QFuture<PosReply> postMultipart(const QString& path, const FilePart& part, Options options = {});

// POST of a JSON document held in a file (too large to hold in memory) as the body,
// with the same token, headers and outcomes as `post`.
QFuture<PosReply> postFile(const QString& path, const QString& jsonFile, Options options = {});

// The server's error text of an answer body (see PosReply::serverError).
QString serverErrorText(const QByteArray& body);

// {"ids": [server ids], "action": "delete"}; an empty list is sent as it is.
Json bulkDeleteBody(const QList<qint64>& serverIds);

// The bulk delete every record kind offers: POST of bulkDeleteBody(serverIds) to `path`
// ("/api/<kind>/bulk-action"); the answer body is not read. Status 200 gives "Success";
// another status "Error" with the status as data; no stored token "Token expired, please
// login again!" (nothing is sent); a damaged token record, a missing base address or a
// failed request "Exception" with the reason as data, logged as "❌ <path> error: <reason>".
// The outcome is made on `context`'s thread. Never throws.
NotifyFuture bulkDelete(const QString& path, const QList<qint64>& serverIds, QObject* context);

}  // namespace PosApi
