#pragma once

// The community area's reads and writes of posts and comments on the shared connection.
// Each throws DatabaseError on failure.

#include <QList>
#include <QSqlDatabase>
#include <QVariant>
#include <QVariantMap>

namespace categories {

// Adds the row (the map never carries "id", so every call adds one).
void insertOrUpdatePost(const QVariantMap& row);
// Null: every post, "sort DESC". Else the posts listed under that category SERVER id,
// "id_backend DESC".
QList<QVariantMap> getPosts(const QVariant& categoryIdBackend);
// The same on a worker's own connection (`DatabaseReader::run`).
QList<QVariantMap> getPosts(QSqlDatabase& db, const QVariant& categoryIdBackend);
// Null: every post, "sort DESC". Else the post of that LOCAL id (at most one).
QList<QVariantMap> getPostDetail(const QVariant& id);
// The comments whose object_id is `objectId` (a post's local id), in no set order.
QList<QVariantMap> getComments(const QVariant& objectId);

}  // namespace categories
