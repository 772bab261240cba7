#pragma once

// The two kinds of call that categories and units make to the POS back-end: storing one
// record and the bulk delete. Both record kinds answer with the same messages.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "config/async.h"
#include "config/json.h"

namespace RecordCalls {

// POST of one record. Status 200 gives "Api sent success" with the answer's "data" as a
// QVariantMap; another status "Api  error"; no stored token "Token expired, please login
// again" (nothing is sent); a failed request or an undecodable answer "error" with the
// reason as `catchError`. Never throws.
NotifyFuture store(const QString& path, const Json& body, QObject* context);

// POST of {"ids", "action": "delete"}. Status 200 gives "Success"; another status
// "Error" with the status as data; no stored token "Token expired, please login again!";
// a failed request "Exception" with the reason as data.
NotifyFuture bulkAction(const QString& path, const Json& body, QObject* context);

// {"ids": [server ids], "action": "delete"}; an empty list is sent as it is.
Json deleteBody(const QList<qint64>& serverIds);

// The answer's "id" as a whole number (a JSON integer, or a number without fraction).
std::optional<qint64> wholeNumber(const QVariant& value);

}  // namespace RecordCalls
