/*
 * Holds the SQL for the community posts and comments tables. Both getPosts overloads build their
 * statement and arguments through postsSql and postsArgs. One runs on the shared connection
 * through Sql, the other on a given connection through DatabaseReader, so the two always issue the
 * same query.
 */
#include "modules/categories/models/post_queries.h"

#include "config/database_reader.h"
#include "config/sql.h"

namespace categories {

void insertOrUpdatePost(const QVariantMap& row) { Sql::insert(QStringLiteral("posts"), row, Sql::Conflict::Replace); }

namespace {
// A null argument lists all posts; otherwise the filter is on category_id, which postRow fills
// with the server id the posts were requested under.
QString postsSql(const QVariant& categoryIdBackend) {
  return categoryIdBackend.isNull() ? QStringLiteral("SELECT * FROM posts ORDER BY sort DESC")
                                    : QStringLiteral("SELECT * FROM posts WHERE category_id = ? ORDER BY id_backend DESC");
}
QVariantList postsArgs(const QVariant& categoryIdBackend) {
  // The argument list is empty exactly when the statement has no placeholder.
  return categoryIdBackend.isNull() ? QVariantList() : QVariantList{categoryIdBackend};
}
}  // namespace

QList<QVariantMap> getPosts(const QVariant& categoryIdBackend) {
  return Sql::select(postsSql(categoryIdBackend), postsArgs(categoryIdBackend));
}

QList<QVariantMap> getPosts(QSqlDatabase& db, const QVariant& categoryIdBackend) {
  return DatabaseReader::select(db, postsSql(categoryIdBackend), postsArgs(categoryIdBackend));
}

QList<QVariantMap> getPostDetail(const QVariant& id) {
  // A null id returns every post, not an empty list.
  if (id.isNull()) return Sql::select(QStringLiteral("SELECT * FROM posts ORDER BY sort DESC"));
  return Sql::select(QStringLiteral("SELECT * FROM posts WHERE id = ? LIMIT 1"), {id});
}

QList<QVariantMap> getComments(const QVariant& objectId) {
  return Sql::select(QStringLiteral("SELECT * FROM comments WHERE object_id  = ?"), {objectId});
}

}  // namespace categories
