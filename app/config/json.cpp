/*
 * Wraps nlohmann's ordered JSON with three things: parsing that refuses overly deep text before
 * anything recurses over it, lenient member readers that accept numbers, strings and booleans in
 * several forms, and conversions to and from QVariant. storedList decodes list columns saved as
 * JSON text, trying Qt's reader for arrays and falling back on parse.
 */
#include "config/json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QDebug>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "config/record_values.h"

namespace JsonUtil {

namespace {

// The nesting depth of JSON text, brackets inside strings not counted; stops counting
// once past `limit`. A plain loop, so hostile text cannot exhaust the stack here.
int nestingDepth(const QByteArray& utf8, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (inString) {
      // A backslash skips the byte after it, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Stops at the first level past the limit. The result is then limit + 1, which is enough for
      // parse to refuse the text.
      if (deepest > limit) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

Json parse(const QByteArray& utf8) {
  // Copies, dumps and conversions of a value recurse once per level: a document nested
  // tens of thousands of levels deep would overflow the stack in any of them.
  if (nestingDepth(utf8, kMaxDepth) > kMaxDepth) {
    qWarning().noquote() << QStringLiteral("⚠️ JSON nested deeper than %1 levels refused").arg(kMaxDepth);
    return Json(Json::value_t::discarded);
  }
  // With exceptions disabled, malformed text gives a discarded value instead of throwing. No
  // callback filters members.
  return Json::parse(utf8.begin(), utf8.end(), nullptr, false);
}

QString dump(const Json& value, int indent) {
  // Invalid UTF-8 in strings is replaced rather than thrown, and non-ASCII characters are written
  // as they are, not escaped.
  return QString::fromStdString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

QString text(const Json& object, const char* key, const QString& fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  if (it->is_string()) return str(it->get<std::string>());
  // Unsigned first: is_number_integer holds for both, and 2^64-1 read signed would be -1.
  if (it->is_number_unsigned()) return QString::number(it->get<unsigned long long>());
  if (it->is_number_integer()) return QString::number(it->get<long long>());
  // The 'g' format with 15 significant digits makes 0.1 show as "0.1", not its full binary
  // expansion.
  if (it->is_number()) return QString::number(it->get<double>(), 'g', 15);
  if (it->is_boolean()) return it->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  // Arrays and objects come back as compact JSON text.
  return dump(*it);
}

double number(const Json& object, const char* key, double fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  if (it->is_number()) return RecordValue::finiteReal(it->get<double>(), key);
  if (it->is_string()) {
    bool ok = false;
    double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
    // A string that does not parse gives the fallback. One that does parse goes through the same
    // finiteness check as a number.
    return ok ? RecordValue::finiteReal(v, key) : fallback;
  }
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  return fallback;
}

bool isWholeNumber(const Json& value) {
  // A float counts when truncation leaves it unchanged, so 5.0 passes and 5.5 does not. The
  // integer kinds always pass.
  return value.is_number() && (!value.is_number_float() || std::trunc(value.get<double>()) == value.get<double>());
}

QVariant intOrNull(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  QVariant value;
  if (it->is_number_unsigned()) value = QVariant::fromValue<qulonglong>(it->get<unsigned long long>());
  else if (it->is_number_integer()) value = QVariant::fromValue<qlonglong>(it->get<long long>());
  else if (it->is_number()) {
    // A real is cut toward zero, as before; one past the range of 64 bits is refused.
    const double d = it->get<double>();
    // A real is cut toward zero before the range check: 3.9 becomes 3 and -3.9 becomes -3. A
    // non-finite value is passed on as it is for wholeNumber to judge.
    value = std::isfinite(d) ? QVariant(std::trunc(d)) : QVariant(d);
  } else if (it->is_string()) value = str(it->get<std::string>());
  const auto whole = RecordValue::wholeNumber(value, key);
  return whole ? QVariant::fromValue<qlonglong>(*whole) : QVariant();
}

QVariant toVariant(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return value.get<bool>();
    // Signed and unsigned integers map to qlonglong and qulonglong separately, so values above the
    // signed range keep their 64 bits.
    case Json::value_t::number_integer: return QVariant::fromValue<qlonglong>(value.get<long long>());
    case Json::value_t::number_unsigned: return QVariant::fromValue<qulonglong>(value.get<unsigned long long>());
    case Json::value_t::number_float: return value.get<double>();
    case Json::value_t::string: return str(value.get<std::string>());
    case Json::value_t::array: {
      QVariantList list;
      for (const auto& item : value) list.append(toVariant(item));
      return list;
    }
    case Json::value_t::object: {
      QVariantMap map;
      for (auto it = value.begin(); it != value.end(); ++it) map.insert(str(it.key()), toVariant(it.value()));
      return map;
    }
    // Discarded and binary values become an invalid QVariant.
    default: return {};
  }
}

Json fromVariant(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return nullptr;
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return str(value.toString());
    // A byte array becomes a JSON string holding its bytes as they are. dump later replaces any of
    // them that are not valid UTF-8.
    case QMetaType::QByteArray: return value.toByteArray().toStdString();
    case QMetaType::QVariantList:
    // A QStringList is read through toList, so each of its strings becomes a JSON string.
    case QMetaType::QStringList: {
      Json arr = Json::array();
      for (const auto& item : value.toList()) arr.push_back(fromVariant(item));
      return arr;
    }
    case QMetaType::QVariantMap: {
      Json obj = Json::object();
      const auto map = value.toMap();
      for (auto it = map.begin(); it != map.end(); ++it) obj[str(it.key())] = fromVariant(it.value());
      return obj;
    }
    // Any other type, such as a date, is stored as its text form. A type with no text form gives
    // an empty string.
    default: return str(value.toString());
  }
}

}  // namespace JsonUtil

namespace JsonUtil {

QVariant storedList(const QVariant& column) {
  // A null column of any type gives an empty list.
  if (column.isNull()) return QVariantList();
  // A value that is not text, such as a list that is already decoded, passes through unchanged.
  if (column.typeId() != QMetaType::QString) return column;
  const QString text = column.toString();
  if (text.isEmpty() || text == QLatin1String("[]")) return QVariantList();
  // Lists are by far the common case; Qt's reader takes them faster.
  if (text.startsWith(QLatin1Char('['))) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A text that starts with '[' but that Qt rejects, or reads as something other than an array,
    // falls through to the full parser.
    if (error.error == QJsonParseError::NoError && document.isArray()) return document.array().toVariantList();
  }
  const Json decoded = parse(text);
  // A text that is not JSON, such as a plain word, is returned unchanged.
  return decoded.is_discarded() ? QVariant(text) : toVariant(decoded);
}

}  // namespace JsonUtil
