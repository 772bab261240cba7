#pragma once

// The upload call that categories and units share (their bulk delete is
// PosApi::bulkDelete). Both record kinds answer with the same messages.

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

// The answer's "id" as a whole number (a JSON integer, or a number without fraction).
std::optional<qint64> wholeNumber(const QVariant& value);

}  // namespace RecordCalls
