/*
 * Holds the locally cached sub-posts of one post, ready for display. loadData reads the rows on a
 * worker through PostVipModel and converts each one to a view map there. The result is then
 * applied on the view model's side. A serial counter ensures only the newest read updates vips,
 * errorText and the loading flag.
 */
#include "modules/forums/viewmodels/post_vip_view_model.h"

#include "config/database_reader.h"
#include "config/json.h"
#include "modules/forums/models/post_vip_model.h"

namespace posts {

namespace {
// Null becomes "" rather than a null QString, so the text fields of a view map are never null.
QString textOrEmpty(const QVariant& value) { return value.isNull() ? QStringLiteral("") : value.toString(); }

}  // namespace

QVariantMap PostVipViewModel::viewMap(const QVariantMap& row) {
  const QString userName = textOrEmpty(row.value(QStringLiteral("user_name")));
  return {
      {QStringLiteral("id_backend"), row.value(QStringLiteral("id_backend"))},
      {QStringLiteral("name"), textOrEmpty(row.value(QStringLiteral("name")))},
      {QStringLiteral("content"), textOrEmpty(row.value(QStringLiteral("content")))},
      {QStringLiteral("image"), textOrEmpty(row.value(QStringLiteral("image")))},
      {QStringLiteral("serve_url"), textOrEmpty(row.value(QStringLiteral("serve_url")))},
      {QStringLiteral("created_at"), textOrEmpty(row.value(QStringLiteral("created_at")))},
      {QStringLiteral("list_thumb_id"), JsonUtil::storedList(row.value(QStringLiteral("list_thumb_id")))},
      {QStringLiteral("list_image_id"), JsonUtil::storedList(row.value(QStringLiteral("list_image_id")))},
      {QStringLiteral("user_name"), userName.isEmpty() ? QStringLiteral("Ẩn danh") : userName},
  };
}

NotifyFuture PostVipViewModel::loadData(const QVariant& postId) {
  errorText = QString();
  setLoading(true);  // notifies
  // Each call takes a new serial; the continuation compares it with serial_ to see whether a later
  // call has superseded it.
  const int serial = ++serial_;
  return DatabaseReader::run([postId](QSqlDatabase& db) {
           QList<QVariantMap> maps;
           for (const QVariantMap& row : PostVipModel::getData(db, postId)) maps.append(viewMap(row));
           return QVariant::fromValue(maps);
         })
      .then(this, [this, serial](const NotifyBack& read) {
        // A stale result leaves the loading flag set, since the newer read will clear it.
        if (serial != serial_) return read;  // a newer read answers for the list
        if (read.status) {
          vips = read.data.value<QList<QVariantMap>>();
        } else {
          errorText = QStringLiteral("Lỗi load rows: ") + read.message;
        }
        setLoading(false);
        return read;
      });
}

QStringList PostVipViewModel::parseImageList(const QVariant& value) {
  QVariantList list;
  if (value.typeId() == QMetaType::QVariantList) {
    list = value.toList();
  } else if (value.typeId() == QMetaType::QStringList) {
    // A string list is returned as it is, with no further checks.
    return value.toStringList();
  } else if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) {
    const Json decoded = JsonUtil::parse(value.toString());
    if (!decoded.is_array()) return {};
    list = JsonUtil::toVariant(decoded).toList();
  } else {
    return {};
  }
  QStringList texts;
  for (const QVariant& element : list) {
    // One non-text element rejects the whole list, so ["a", 3] gives an empty list.
    if (element.typeId() != QMetaType::QString) return {};
    texts << element.toString();
  }
  return texts;
}

}  // namespace posts
