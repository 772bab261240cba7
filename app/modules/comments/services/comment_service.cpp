/*
 * Turns the server's comment records into rows of the local comments table and writes them.
 * saveListsComment opens one transaction and hands the list to saveLevel. saveLevel walks each
 * record, updates the row found by server id or inserts a new one, then descends into its replies.
 * Those replies take that comment's server id as their parent. saveComment uses the same row
 * builder for one accepted comment but only inserts. A record that is no object, lacks a
 * whole-number id, or holds a structured value where one value belongs raises DatabaseError.
 */
#include "modules/comments/services/comment_service.h"

#include "config/database_helper.h"
#include "config/sql.h"

namespace comments {

namespace {
// The name stored when a record has none.
const QString kAnonymous = QStringLiteral("Ẩn danh");

// A member as a row value: null when missing; lists and objects are no column value.
QVariant single(const Json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return {};
  // A list or object here throws, which stops the whole save through the caller.
  if (it->is_structured()) throw DatabaseError(QStringLiteral("\"%1\" is not a single value").arg(QLatin1String(key)));
  return JsonUtil::toVariant(*it);
}

QString listText(const Json& record, const char* key) {
  const auto it = record.find(key);
  // A missing or null list is stored as the text "[]"; any other value is stored as its JSON text.
  return it == record.end() || it->is_null() ? QStringLiteral("[]") : JsonUtil::dump(*it);
}

QVariantMap rowOf(const Json& record, qint64 idBackend, qint64 postId, const QVariant& postIdBackend,
                  RecordValue::OptInt parentId) {
  // object_model is fixed to "Post"; object_id is the post's local id, while its server id goes to
  // object_id_backend.
  return {
      {QStringLiteral("id_backend"), idBackend},
      {QStringLiteral("content"), JsonUtil::text(record, "content", QStringLiteral(""))},
      {QStringLiteral("image"), JsonUtil::text(record, "image", QStringLiteral(""))},
      {QStringLiteral("serve_url"), JsonUtil::text(record, "serve_url", QStringLiteral(""))},
      {QStringLiteral("list_image_id"), listText(record, "list_image_id")},
      {QStringLiteral("user_id_backend"), single(record, "user_id")},
      {QStringLiteral("user_name"), JsonUtil::text(record, "user_name", kAnonymous)},
      {QStringLiteral("object_id"), postId},
      {QStringLiteral("object_id_backend"), postIdBackend},
      {QStringLiteral("object_model"), QStringLiteral("Post")},
      {QStringLiteral("created_at"), single(record, "created_at")},
      {QStringLiteral("parent_id"), RecordValue::var(parentId)},
  };
}
}  // namespace

qint64 serverIdOf(const Json& record) {
  // Non-objects are rejected before find is used on them.
  if (!record.is_object()) throw DatabaseError(QStringLiteral("a record is not an object"));
  auto it = record.find("id_backend");
  // A present but null id_backend falls through to id: {"id_backend":null,"id":7} yields 7, while
  // {"id":"7"} throws, a string being no integer.
  if (it == record.end() || it->is_null()) it = record.find("id");
  if (it == record.end() || !it->is_number_integer())
    throw DatabaseError(QStringLiteral("a record has no whole-number id"));
  return it->get<qint64>();
}

void CommentService::saveListsComment(const Json& list, qint64 postId, const QVariant& postIdBackend,
                                      RecordValue::OptInt parentId) {
  // A non-array or empty list returns without opening a transaction.
  if (!list.is_array() || list.empty()) return;
  // One transaction for the whole download (a commit per statement is far too slow on
  // disk), committed also when a record stops it: what was stored before it stays.
  SqlTransaction transaction;
  try {
    saveLevel(list, postId, postIdBackend, parentId);
  } catch (const DatabaseError&) {
    // Committing before rethrowing keeps the rows already written.
    transaction.commit();
    throw;
  }
  transaction.commit();
}

void CommentService::saveLevel(const Json& list, qint64 postId, const QVariant& postIdBackend,
                               RecordValue::OptInt parentId) {
  for (const Json& record : list) {
    const qint64 idBackend = serverIdOf(record);
    const QVariantMap row = rowOf(record, idBackend, postId, postIdBackend, parentId);
    // The lookup is by server id, but the update targets the row's local id.
    if (const auto existing = queryCommentByIdBackend(idBackend))
      updateComment(row, existing->value(QStringLiteral("id")).toLongLong());
    else
      insertComment(row);
    const auto replies = record.find("replies");
    if (replies != record.end() && replies->is_array() && !replies->empty())
      saveLevel(*replies, postId, postIdBackend, idBackend);
  }
}

std::optional<QVariantMap> CommentService::queryCommentByIdBackend(qint64 idBackend) {
  // With duplicate server ids, only the first match counts.
  return Sql::selectOne(QStringLiteral("SELECT * FROM comments WHERE id_backend = ? LIMIT 1"), {idBackend});
}

void CommentService::insertComment(const QVariantMap& row) {
  Sql::insert(QStringLiteral("comments"), row, Sql::Conflict::Ignore);
}

void CommentService::updateComment(const QVariantMap& row, qint64 id) {
  Sql::update(QStringLiteral("comments"), row, QStringLiteral("id = ?"), {id});
}

void CommentService::saveComment(const Json& body, const Json& data, qint64 idBackend, RecordValue::OptInt parentId,
                                 qint64 postId) {
  // object_id_backend is read from the answer's object_id; the content is then overwritten with
  // the text that was sent.
  QVariantMap row = rowOf(data, idBackend, postId, single(data, "object_id"), parentId);
  row[QStringLiteral("content")] = JsonUtil::text(body, "content", QStringLiteral(""));
  insertComment(row);
}

}  // namespace comments
