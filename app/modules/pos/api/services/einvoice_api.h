#pragma once

// The request frame of every call to the e-invoice provider: base address from the
// installation settings ("einvoice_api_url"), POST only, the provider token as a bearer
// where the call needs one. It sends through the shared sender, so the token never
// follows a redirect to another server. Request bodies (the login's password among them)
// and the Authorization header are never logged.

#include <QFuture>
#include <QList>
#include <QPair>
#include <QString>

#include "config/json.h"

namespace EinvoiceApi {

inline constexpr auto kInvoiceApi = "/services/einvoiceapplication/api/InvoiceAPI/";

struct Reply {
  bool answered = false;  // an HTTP status arrived
  int status = 0;
  // The body decoded as JSON; `isJson` false when it is not JSON (a failure of the call
  // whatever the status: the provider's answers are always JSON).
  Json json;
  bool isJson = false;
  // Why there is no usable answer: the missing base address, the network error, or
  // "answer is not JSON".
  QString error;

  bool usable() const { return answered && isJson; }
};

using Form = QList<QPair<QString, QString>>;

// POST of `body` as JSON to base address + `path`, with "Bearer <token>" unless the
// token is empty. The future always finishes with a reply; it never throws.
QFuture<Reply> postJson(const QString& path, const Json& body, const QString& token = {});
// POST of form fields ("application/x-www-form-urlencoded").
QFuture<Reply> postForm(const QString& path, const Form& fields, const QString& token);

// The form body: every name and value percent-encoded, "+" and "&" included, so a value
// can never be read as a blank or a second field.
QByteArray encodeForm(const Form& fields);
// One path segment: "/" and every other reserved character percent-encoded.
QString pathSegment(const QString& text);

}  // namespace EinvoiceApi
