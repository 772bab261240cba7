/*
 * Holds the two helpers that both record kinds use for uploads. store turns a PosApi reply into a
 * NotifyBack according to its outcome, and wholeNumber reads the id out of the answer's data.
 * Neither touches the database.
 */
#include "modules/pos/categories/viewmodels/record_calls.h"

#include <QDebug>
#include <stdexcept>

#include "config/pos_api.h"
#include "config/record_values.h"

namespace RecordCalls {

NotifyFuture store(const QString& path, const Json& body, QObject* context) {
  return PosApi::post(path, body).then(context, [path](const PosReply& reply) {
    switch (reply.outcome) {
      case PosReply::Outcome::NoToken:
        return NotifyBack::fail(QStringLiteral("Token expired, please login again"));
      case PosReply::Outcome::Answered: {
        // The HTTP status rides along as the result's data; a 422, for example, gives "Api  error"
        // with data 422.
        if (reply.status != 200) return NotifyBack::fail(QStringLiteral("Api  error"), {}, reply.status);
        const Json answer = reply.json();
        if (!answer.is_object()) {
          qWarning().noquote() << "❌ " + path + " answer is not a JSON object";
          return NotifyBack::fail(QStringLiteral("error"), QStringLiteral("answer is not a JSON object"));
        }
        // A missing "data" key still counts as success, with a null variant, so callers then find
        // no id and fail.
        const auto data = answer.find("data");
        return NotifyBack::ok(QStringLiteral("Api sent success"),
                              data == answer.end() ? QVariant() : JsonUtil::toVariant(*data));
      }
      default:
        qWarning().noquote() << "❌ " + path + " error: " + reply.error;
        return NotifyBack::fail(QStringLiteral("error"), reply.error);
    }
  });
}

std::optional<qint64> wholeNumber(const QVariant& value) {
  // A string is refused even when it holds digits, such as "42", so only JSON numbers are taken as
  // ids.
  if (value.typeId() == QMetaType::QString) return std::nullopt;
  try {
    return RecordValue::wholeNumber(value, "id");
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // past 64 bits: no usable id, never a wrapped one
  }
}

}  // namespace RecordCalls
