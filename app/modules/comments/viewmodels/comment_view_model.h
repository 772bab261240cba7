#pragma once

#include <QFuture>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "config/record_values.h"
#include "config/view_model.h"

namespace comments {

// A post's comments as a tree, and the sending of a new one.
class CommentViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  static constexpr const char* kSendFailed = "Có lỗi xảy ra khi gửi bình luận.";

  // Top-level comment nodes of the post loaded last: maps {"id_backend", "content",
  // "image", "serve_url", "list_image_id", "user_name", "object_id", "object_model",
  // "parent_id", "created_at", "children"}.
  QVariantList comments;

  // Reads the comments of a post's LOCAL id and builds the tree; notifies before and
  // after. A row whose id_backend is not a whole number keeps the old tree.
  void loadComments(const QVariant& postId);

  // The tree of comment nodes: top level those whose "parent_id" is `parentId` (0 by
  // default), each node's children those whose "parent_id" is its "id_backend", in the
  // given order. Every node is placed once: a node with id_backend 0 is a top-level leaf
  // (it cannot be anyone's parent), and nodes whose parents run in a circle start a
  // branch at the top level from the first of them; a node whose parent is missing is
  // not shown.
  static QVariantList _buildCommentTree(QList<QVariantMap> nodes, qint64 parentId = 0);
  // The node of one `comments` row read by position (id_backend, content, image,
  // serve_url, list_image_id, user_name, object_id, object_model, parent_id,
  // created_at); throws DatabaseError for an id_backend that is not whole.
  static QVariantMap nodeOf(const QVariantList& values);

  // Sends a comment on a post and, once the server gives it an id, stores it under the
  // post's local id and reloads the tree. Gives the answer's data with "success" true
  // (and its "message", or the answer's "messages" when the data has none); any failure
  // gives {"success": false, "message": kSendFailed}.
  QFuture<QVariantMap> addComment(const QString& text, const QStringList& images, RecordValue::OptInt parentIdBackend,
                                  qint64 postId, qint64 postIdBackend);
};

}  // namespace comments
