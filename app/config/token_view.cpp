#include "config/token_view.h"

#include <cmath>

namespace {
std::optional<qint64> wholeNumber(const Json& value) {
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (std::isfinite(v)) return static_cast<qint64>(std::trunc(v));
    return std::nullopt;
  }
  if (value.is_string()) {
    bool ok = false;
    const qint64 v = JsonUtil::str(value.get<std::string>()).trimmed().toLongLong(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

QVariant member(const Json& record, const char* key) {
  if (!record.is_object()) return {};
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return {};
  return JsonUtil::toVariant(*it);
}
}  // namespace

namespace TokenView {

qint64 expiresAtFromAnswer(const Json& answer, qint64 receivedAtSecs) {
  std::optional<qint64> lifetime;
  if (answer.is_object() && answer.contains("expires_in")) lifetime = wholeNumber(answer["expires_in"]);
  return receivedAtSecs + lifetime.value_or(3600);
}

QVariant expiresAt(const Json& record) {
  if (!record.is_object() || !record.contains("expires_at")) return {};
  const auto value = wholeNumber(record["expires_at"]);
  return value ? QVariant::fromValue<qlonglong>(*value) : QVariant();
}

QVariantMap of(const Json& record, qint64 nowSecs) {
  const QVariant expires = expiresAt(record);
  const QVariant expiresIn = expires.isNull() ? QVariant() : QVariant::fromValue<qlonglong>(expires.toLongLong() - nowSecs);
  return {
      {QStringLiteral("access_token"), member(record, "access_token")},
      {QStringLiteral("refresh_token"), member(record, "refresh_token")},
      {QStringLiteral("expires_at"), expires},
      {QStringLiteral("expiresIn"), expiresIn},
      {QStringLiteral("isExpired"), expiresIn.isNull() || expiresIn.toLongLong() < 1},
  };
}

}  // namespace TokenView
