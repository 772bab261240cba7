#pragma once

// The local copy of a post's comments (table `comments`): the lists the post download
// brings, with their replies, and a comment the server has just accepted.

#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/record_values.h"

namespace comments {

// A record's server id: "id_backend", or "id" when that is missing or null; it must be a
// whole JSON number. Throws DatabaseError otherwise, naming the record's position.
qint64 serverIdOf(const Json& record);

class CommentService {
 public:
  // Stores a downloaded comment list and every reply under it (a reply's parent is its
  // comment's server id): the row of the same server id is rewritten, else one is added.
  // Comments belong to the post's LOCAL id. Stops with DatabaseError at the first record
  // without a whole-number server id; the rows stored before it stay.
  void saveListsComment(const Json& list, qint64 postId, const QVariant& postIdBackend, RecordValue::OptInt parentId);
  // The first row with this server id, or nothing.
  std::optional<QVariantMap> queryCommentByIdBackend(qint64 idBackend);

  static void insertComment(const QVariantMap& row);
  static void updateComment(const QVariantMap& row, qint64 id);
  // Adds the row of a comment the server has just accepted: the content as sent, the
  // rest from the answer's data (object_id_backend from its "object_id").
  static void saveComment(const Json& body, const Json& data, qint64 idBackend, RecordValue::OptInt parentId,
                          qint64 postId);

 private:
  void saveLevel(const Json& list, qint64 postId, const QVariant& postIdBackend, RecordValue::OptInt parentId);
};

}  // namespace comments
