/*
 * Stores the VIP sub-post records of one post from a JSON list, one record after another.
 * saveLists runs a step that calls itself through a shared function. For each record, prepare
 * checks the server id and the picture id list and builds the picture addresses, the injected
 * maker makes their thumbnails, and rowOf builds the column map. The row is then updated or
 * inserted by id_backend inside a transaction before the next record starts. The first
 * DatabaseError ends the chain with its text, and reaching the end gives a null text. A list that
 * is not an array is stored as empty.
 */
#include "modules/forums/models/post_vip_model.h"

#include <QPromise>
#include <functional>
#include <memory>

#include "config/async.h"
#include "config/database_helper.h"
#include "config/database_reader.h"
#include "config/sql.h"
#include "modules/comments/services/comment_service.h"

namespace posts {

namespace {
// What prepare works out for a record, carried into the thumbnail continuation.
struct Prepared {
  qint64 idBackend;
  Json imageIds;
  QStringList addresses;
};

// Checks a record and lists the addresses of its pictures; throws DatabaseError.
Prepared prepare(const Json& record) {
  Prepared p;
  p.idBackend = comments::serverIdOf(record);
  const auto ids = record.find("list_image_id");
  // A missing or null list is taken as empty; any other value that is not an array throws.
  p.imageIds = ids == record.end() || ids->is_null() ? Json::array() : *ids;
  if (!p.imageIds.is_array()) throw DatabaseError(QStringLiteral("\"list_image_id\" is not a list"));
  const QString serveUrl = JsonUtil::text(record, "serve_url");
  for (const Json& id : p.imageIds)
    p.addresses << serveUrl + (id.is_string() ? JsonUtil::str(id.get<std::string>()) : JsonUtil::dump(id));
  return p;
}

QVariantMap rowOf(const Json& record, const Prepared& p, const QStringList& thumbs, qint64 postId,
                  const QVariant& postIdBackend) {
  Json thumbList = Json::array();
  for (const QString& name : thumbs) thumbList.push_back(JsonUtil::str(name));
  const auto created = record.find("created_at");
  QVariant createdAt;
  // created_at is kept only as a scalar; an object, an array or a missing key leaves the column
  // null.
  if (created != record.end() && !created->is_structured()) createdAt = JsonUtil::toVariant(*created);
  return {
      {QStringLiteral("id_backend"), p.idBackend},
      {QStringLiteral("name"), JsonUtil::text(record, "name", QStringLiteral(""))},
      {QStringLiteral("content"), JsonUtil::text(record, "content", QStringLiteral(""))},
      {QStringLiteral("image"), JsonUtil::text(record, "image", QStringLiteral(""))},
      {QStringLiteral("serve_url"), JsonUtil::text(record, "serve_url", QStringLiteral(""))},
      {QStringLiteral("list_thumb_id"), JsonUtil::dump(thumbList)},
      {QStringLiteral("list_image_id"), JsonUtil::dump(p.imageIds)},
      {QStringLiteral("post_id"), postId},
      {QStringLiteral("post_id_backend"), postIdBackend},
      {QStringLiteral("created_at"), createdAt},
  };
}
}  // namespace

PostVipModel::PostVipModel(ThumbnailMaker makeThumbnails, QObject* parent)
    : QObject(parent), makeThumbnails_(std::move(makeThumbnails)) {}

QFuture<QString> PostVipModel::saveLists(const Json& list, qint64 postId, const QVariant& postIdBackend) {
  // The promise is shared by finish, which every step and continuation can call, and it stays
  // alive until the last of them ends.
  auto promise = std::make_shared<QPromise<QString>>();
  promise->start();
  auto next = std::make_shared<std::function<void(std::size_t)>>();
  const auto finish = [promise](const QString& error) {
    promise->addResult(error);
    promise->finish();
  };
  // A list that is not an array reaches the end at index 0 at once and finishes with a null text.
  const Json records = list.is_array() ? list : Json::array();
  // The step holds itself only weakly; the waiting continuation holds it strongly, so the
  // chain is freed once it ends.
  std::weak_ptr<std::function<void(std::size_t)>> weakNext = next;
  *next = [this, records, postId, postIdBackend, weakNext, finish](std::size_t index) {
    // QString() is null, which callers read as every record stored.
    if (index >= records.size()) return finish(QString());
    try {
      const Prepared p = prepare(records[index]);
      // A record without pictures still goes through, with an empty thumbnail list from
      // readyFuture.
      if (!makeThumbnails_ && !p.addresses.isEmpty()) return finish(QStringLiteral("no thumbnail maker was handed over"));
      auto self = weakNext.lock();
      (makeThumbnails_ ? makeThumbnails_(p.addresses) : readyFuture(QStringList()))
          .then(this, [this, records, index, p, postId, postIdBackend, self, finish](const QStringList& thumbs) {
            try {
              const QVariantMap row = rowOf(records[index], p, thumbs, postId, postIdBackend);
              // The stored row of that server id is looked for under the write lock, so
              // one stored meanwhile on another connection is updated, not doubled.
              SqlTransaction transaction;
              if (const auto existing = getByIdBackend(p.idBackend))
                updateSql(row, existing->value(QStringLiteral("id")).toLongLong());
              else
                insertSql(row);
              transaction.commit();
            } catch (const DatabaseError& e) {
              // Only the records before this one stay stored; the chain stops here.
              return finish(e.text());
            }
            (*self)(index + 1);
          });
    } catch (const DatabaseError& e) {
      // Errors from prepare, such as a bad server id or a bad picture list, stop the chain before
      // any thumbnail is made.
      finish(e.text());
    }
  };
  (*next)(0);
  return promise->future();
}

std::optional<QVariantMap> PostVipModel::getByIdBackend(qint64 idBackend) {
  // Gives the first matching row, or nothing.
  return Sql::selectOne(QStringLiteral("SELECT * FROM postvips WHERE id_backend = ? LIMIT 1"), {idBackend});
}

void PostVipModel::insertSql(const QVariantMap& row) {
  // Inserts with Sql::Conflict::Ignore.
  Sql::insert(QStringLiteral("postvips"), row, Sql::Conflict::Ignore);
}

void PostVipModel::updateSql(const QVariantMap& row, qint64 id) {
  Sql::update(QStringLiteral("postvips"), row, QStringLiteral("id = ?"), {id});
}

namespace {
// One query text serves both getData overloads.
const QString kVipsOfPost = QStringLiteral("SELECT * FROM postvips WHERE post_id  = ?");
}  // namespace

QList<QVariantMap> PostVipModel::getData(const QVariant& postId) { return Sql::select(kVipsOfPost, {postId}); }

// Reads through the given connection, so a worker thread can call it.
QList<QVariantMap> PostVipModel::getData(QSqlDatabase& db, const QVariant& postId) {
  return DatabaseReader::select(db, kVipsOfPost, {postId});
}

}  // namespace posts
