#pragma once

// The project's one JSON library. `Json` keeps the order of keys as written, which the
// backup document relies on (its tables are restored in the document's order).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace JsonUtil {

// Deepest nesting of arrays and objects that parse accepts.
constexpr int kMaxDepth = 512;

// Parses text; gives a discarded value (`is_discarded()`) instead of throwing, also for
// text nested deeper than kMaxDepth (refused before anything recurses over it).
Json parse(const QByteArray& utf8);
inline Json parse(const QString& text) { return parse(text.toUtf8()); }
QString dump(const Json& value, int indent = -1);

inline QString str(const std::string& s) { return QString::fromStdString(s); }
inline std::string str(const QString& s) { return s.toStdString(); }

// Lenient readers of a member: absent or null give the fallback.
QString text(const Json& object, const char* key, const QString& fallback = {});
// A member as a number whatever its JSON kind ("12" reads as 12); fallback otherwise.
// A number that is not finite (1e999, "inf") throws std::invalid_argument.
double number(const Json& object, const char* key, double fallback = 0);
// A member as a whole number (a real cut toward zero), null when absent, null or not a
// number. One that does not fit 64 bits throws std::invalid_argument.
QVariant intOrNull(const Json& object, const char* key);
// A JSON number with no fraction (5 or 5.0): what a field that must hold a whole number
// accepts before its range is checked.
bool isWholeNumber(const Json& value);

// A column holding a list this program stored as JSON text: the decoded value (a list
// for such a text); null and "" give an empty list, a value that is no text stays as it
// is, and a text that does not decode is handed on whole.
QVariant storedList(const QVariant& column);

// Conversions between Json and QVariant (maps keep insertion order on the way to Json
// only as far as QVariantMap allows, i.e. sorted).
QVariant toVariant(const Json& value);
Json fromVariant(const QVariant& value);

}  // namespace JsonUtil
