/*
 * Reads token records from JSON with overflow-checked arithmetic, treating any out-of-range expiry
 * like an absent one. `of` builds the screen-facing map from expiresAt and now.
 */
#include "config/token_view.h"

#include <stdexcept>

namespace {
QVariant member(const Json& record, const char* key) {
  // A non-object record, a missing member or a null member gives an invalid QVariant rather than
  // an error.
  if (!record.is_object()) return {};
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return {};
  return JsonUtil::toVariant(*it);
}
}  // namespace

namespace TokenView {

std::optional<qint64> wholeSeconds(const Json& object, const char* key) {
  try {
    const QVariant value = JsonUtil::intOrNull(object, key);
    if (value.isNull()) return std::nullopt;
    return value.toLongLong();
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // past 64 bits: no usable expiry, never a wrapped one
  }
}

std::optional<qint64> secondsAfter(qint64 from, qint64 seconds) {
  qint64 sum = 0;
  // __builtin_add_overflow reports a sum that does not fit qint64 instead of letting it wrap.
  if (__builtin_add_overflow(from, seconds, &sum)) return std::nullopt;
  return sum;
}

qint64 expiresAtFromAnswer(const Json& answer, qint64 receivedAtSecs) {
  if (const auto lifetime = wholeSeconds(answer, "expires_in"))
    if (const auto at = secondsAfter(receivedAtSecs, *lifetime)) return *at;
  // Reached with no "expires_in", one past 64 bits, or a sum that overflows.
  return receivedAtSecs + 3600;
}

QVariant expiresAt(const Json& record) {
  const auto value = wholeSeconds(record, "expires_at");
  return value ? QVariant::fromValue<qlonglong>(*value) : QVariant();
}

QVariantMap of(const Json& record, qint64 nowSecs) {
  const QVariant expires = expiresAt(record);
  qint64 left = 0;
  const bool known = !expires.isNull() && !__builtin_sub_overflow(expires.toLongLong(), nowSecs, &left);
  const QVariant expiresIn = known ? QVariant::fromValue<qlonglong>(left) : QVariant();
  // Zero seconds left already counts as expired: expires_at 1000 at now 1000 gives expiresIn 0 and
  // isExpired true.
  return {
      {QStringLiteral("access_token"), member(record, "access_token")},
      {QStringLiteral("refresh_token"), member(record, "refresh_token")},
      {QStringLiteral("expires_at"), expires},
      {QStringLiteral("expiresIn"), expiresIn},
      {QStringLiteral("isExpired"), expiresIn.isNull() || expiresIn.toLongLong() < 1},
  };
}

}  // namespace TokenView
