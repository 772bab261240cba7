#include "modules/comments/viewmodels/comment_view_model.h"

#include <QDebug>
#include <QHash>
#include <vector>

#include "config/database_helper.h"
#include "config/json.h"
#include "config/preferences.h"
#include "config/sql.h"
#include "modules/comments/services/comment_service.h"
#include "modules/comments/viewmodels/api_go_comment.h"

namespace comments {

namespace {
const QString kId = QStringLiteral("id_backend");
const QString kParent = QStringLiteral("parent_id");
const QString kChildren = QStringLiteral("children");

QString textOrEmpty(const QVariant& value) { return value.isNull() ? QStringLiteral("") : value.toString(); }

QVariantMap failure() {
  return {{QStringLiteral("success"), false}, {QStringLiteral("message"), QString::fromUtf8(CommentViewModel::kSendFailed)}};
}
}  // namespace

namespace {
// The columns a node is made of, in the order nodeOf reads them.
const QStringList& nodeColumns() {
  static const QStringList columns = {QStringLiteral("id_backend"), QStringLiteral("content"), QStringLiteral("image"),
                                      QStringLiteral("serve_url"), QStringLiteral("list_image_id"), QStringLiteral("user_name"),
                                      QStringLiteral("object_id"), QStringLiteral("object_model"), QStringLiteral("parent_id"),
                                      QStringLiteral("created_at")};
  return columns;
}
}  // namespace

QVariantMap CommentViewModel::nodeOf(const QVariantList& v) {
  const QVariant& id = v[0];
  if (id.typeId() != QMetaType::LongLong && id.typeId() != QMetaType::Int)
    throw DatabaseError(QStringLiteral("a comment without a whole-number id_backend"));
  const QStringList& c = nodeColumns();
  return {
      {c[0], id.toLongLong()},
      {c[1], textOrEmpty(v[1])},
      {c[2], textOrEmpty(v[2])},
      {c[3], textOrEmpty(v[3])},
      {c[4], JsonUtil::storedList(v[4])},
      {c[5], v[5].isNull() ? QStringLiteral("Ẩn danh") : v[5].toString()},
      {c[6], v[6]},
      {c[7], v[7]},
      {c[8], v[8].isNull() ? qint64(0) : v[8].toLongLong()},
      {c[9], textOrEmpty(v[9])},
      {kChildren, QVariantList()},
  };
}

QVariantList CommentViewModel::_buildCommentTree(QList<QVariantMap> nodes, qint64 parentId) {
  const int n = int(nodes.size());
  std::vector<qint64> ids(n), parents(n);
  QHash<qint64, QList<int>> childrenOf;  // parent's server id -> node indexes, in order
  QHash<qint64, int> firstWithId;
  for (int i = 0; i < n; ++i) {
    ids[i] = nodes[i].value(kId).toLongLong();
    parents[i] = nodes[i].value(kParent).toLongLong();
    firstWithId.insert(ids[i], i);  // any node of that id marks the parent as present
    // A node with id 0 answers nobody: it is placed at the top level.
    if (ids[i] != 0 && parents[i] != parentId) childrenOf[parents[i]].append(i);
  }
  std::vector<bool> placed(n, false);

  // Builds one branch without recursion (a long chain of replies cannot exhaust the
  // stack): children are finished before their parent takes them.
  const auto branch = [&](int root) {
    struct Frame {
      int node;
      int next = 0;
      QVariantList children{};
    };
    std::vector<Frame> stack;
    placed[root] = true;
    stack.push_back({root});
    QVariantMap done;
    while (!stack.empty()) {
      Frame& top = stack.back();
      const QList<int> kids = ids[top.node] == 0 ? QList<int>() : childrenOf.value(ids[top.node]);
      if (top.next < kids.size()) {
        const int child = kids[top.next++];
        if (placed[child]) continue;
        placed[child] = true;
        stack.push_back({child});
        continue;
      }
      QVariantMap node = std::move(nodes[top.node]);  // each node is finished once
      node.insert(kChildren, std::move(top.children));
      stack.pop_back();
      if (stack.empty())
        done = node;
      else
        stack.back().children.append(node);
    }
    return done;
  };

  QVariantList tree;
  for (int i = 0; i < n; ++i)
    if (!placed[i] && (ids[i] == 0 || parents[i] == parentId)) tree.append(branch(i));
  // A node left over either hangs below a missing parent (not shown, as before) or its
  // parents run in a circle: the first node met of each circle opens a branch at the
  // top level, so the circle is shown once and the walk ends.
  const auto onCircle = [&](int i) {
    int at = i;
    for (int steps = 0; steps <= n; ++steps) {
      const auto parent = firstWithId.constFind(parents[at]);
      if (ids[at] == 0 || parent == firstWithId.constEnd()) return false;
      at = *parent;
      if (placed[at]) return false;
      if (at == i) return true;
    }
    return false;  // a circle above this node: its own first node takes this one along
  };
  for (int i = 0; i < n; ++i)
    if (!placed[i] && onCircle(i)) tree.append(branch(i));
  return tree;
}

void CommentViewModel::loadComments(const QVariant& postId) {
  safeNotify();
  try {
    // The columns of a node only, by position: a post may hold thousands of comments.
    const QStringList& columns = nodeColumns();
    SqlQuery q = Sql::exec(QStringLiteral("SELECT %1 FROM comments WHERE object_id  = ?").arg(columns.join(QStringLiteral(", "))),
                           {postId});
    QList<QVariantMap> nodes;
    QVariantList values(columns.size());
    while (q.next()) {
      for (int i = 0; i < columns.size(); ++i) values[i] = q.value(i);
      nodes.append(nodeOf(values));
    }
    comments = _buildCommentTree(std::move(nodes));
  } catch (const DatabaseError& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi loadComments: ") + e.text();
  }
  safeNotify();
}

QFuture<QVariantMap> CommentViewModel::addComment(const QString& text, const QStringList& images,
                                                  RecordValue::OptInt parentIdBackend, qint64 postId,
                                                  qint64 postIdBackend) {
  const Preferences& preferences = Preferences::instance();
  const QString language = preferences.text(QStringLiteral("language"));
  Json imageList = Json::array();
  for (const QString& path : images) imageList.push_back(JsonUtil::str(path));
  Json body = Json::object();
  body["object_id"] = postIdBackend;
  body["object_model"] = "Post";
  body["locale"] = preferences.contains(QStringLiteral("language")) ? Json(JsonUtil::str(language)) : Json(nullptr);
  body["content"] = JsonUtil::str(text.trimmed());
  body["image"] = imageList;

  auto* api = new ApiGoComment(this);
  return api->apiSave(body).then(this, [this, api, body, parentIdBackend, postId](const NotifyBack& saved) {
    api->deleteLater();
    if (!saved.status || saved.data.typeId() != QMetaType::QVariantMap) return failure();
    QVariantMap data = saved.data.toMap();
    try {
      const Json dataJson = JsonUtil::fromVariant(data);
      const qint64 idBackend = data.value(QStringLiteral("id_backend")).toLongLong();
      if (idBackend > 0) CommentService::saveComment(body, dataJson, idBackend, parentIdBackend, postId);
    } catch (const std::exception&) {
      return failure();
    }
    loadComments(postId);
    // The server's data says nothing of success; the page reads "success" and "message".
    data.insert(QStringLiteral("success"), true);
    if (!data.contains(QStringLiteral("message"))) data.insert(QStringLiteral("message"), saved.message);
    return data;
  });
}

}  // namespace comments
