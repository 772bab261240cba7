#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QVariant>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "config/json.h"

namespace posts {

// The VIP sub-posts of a post (table `postvips`), with thumbnails of their pictures made
// while they are stored. Rows belong to the post's LOCAL id.
class PostVipModel : public QObject {
  Q_OBJECT
 public:
  // Makes the thumbnails of picture addresses, one after another in list order; gives
  // the names of those it made. The pictures module, above the models, does that work:
  // whoever makes the model hands it over.
  using ThumbnailMaker = std::function<QFuture<QStringList>(const QStringList& addresses)>;

  explicit PostVipModel(ThumbnailMaker makeThumbnails, QObject* parent = nullptr);

  // Stores the sub-post records of one post, one after another: thumbnails of each
  // record's pictures ("serve_url" + id) first, then its row, rewritten in place when its
  // server id is stored, else added. The future gives a null text when every record is
  // stored, else the error that stopped it (the records before it stay). A record with
  // pictures stops it when no thumbnail maker was handed over.
  QFuture<QString> saveLists(const Json& list, qint64 postId, const QVariant& postIdBackend);

  static std::optional<QVariantMap> getByIdBackend(qint64 idBackend);
  static void insertSql(const QVariantMap& row);
  static void updateSql(const QVariantMap& row, qint64 id);
  // The sub-posts of a post's local id, in no set order.
  static QList<QVariantMap> getData(const QVariant& postId);
  // The same on a worker's own connection (`DatabaseReader::run`).
  static QList<QVariantMap> getData(QSqlDatabase& db, const QVariant& postId);

 private:
  ThumbnailMaker makeThumbnails_;
};

}  // namespace posts
