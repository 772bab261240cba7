/*
 * Turns a post's picture-list value into id texts. It accepts variant lists, text holding JSON,
 * and plain or comma-separated text.
 */
#include "modules/forums/viewmodels/post_view_model.h"

#include "config/json.h"

namespace posts {

namespace {
QString elementText(const Json& element) {
  // Strings keep their raw text; any other JSON value is turned into its JSON text by dump.
  return element.is_string() ? JsonUtil::str(element.get<std::string>()) : JsonUtil::dump(element);
}
}  // namespace

QStringList PostViewModel::parseImageList(const QVariant& value) {
  QStringList ids;
  if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
    for (const QVariant& element : value.toList())
      ids << (element.typeId() == QMetaType::QString ? element.toString() : elementText(JsonUtil::fromVariant(element)));
    return ids;
  }
  if (value.typeId() != QMetaType::QString) return ids;
  const QString text = value.toString();
  if (text.isEmpty()) return ids;
  const Json decoded = JsonUtil::parse(text);
  if (decoded.is_discarded()) return {text};
  if (decoded.is_array()) {
    for (const Json& element : decoded) ids << elementText(element);
    return ids;
  }
  // Reached for valid JSON that is not a list, for example the text "17" parses as a number and
  // yields the single id "17".
  for (const QString& part : text.split(QLatin1Char(','))) ids << part.trimmed();
  return ids;
}

}  // namespace posts
