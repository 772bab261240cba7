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
#include <functional>
#include <initializer_list>
#include <optional>

#include "config/async.h"
#include "config/json.h"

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

struct Options {
  // The stock calls also send "Content-Type" on their GET.
  bool contentTypeOnGet = false;
};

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
