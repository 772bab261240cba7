/*
 * Downloads the community category tree and a category's posts, and writes them into the local
 * tables. updateCategoryByApi checks connectivity, requests the tree and hands the reply to
 * storeCategoryAnswer, which checks its shape and calls saveCategory. saveCategory opens one
 * transaction, and saveLevel walks the records depth first, storing each one through CategoryModel
 * and recursing into its children under the new local id. levelErrors_ is reset before each tree
 * store and counts the levels that failed, which decides the overall result. ApiGetPost follows
 * the same request-then-store path for posts and leaves any error in errorMessage.
 */
#include "modules/categories/viewmodels/api_load_view_model.h"

#include <QPromise>
#include <memory>

#include "config/community_api.h"
#include "config/format_helpers.h"
#include "config/preferences.h"
#include "config/sql.h"
#include "modules/categories/models/category_model.h"
#include "modules/categories/models/post_queries.h"

namespace categories {

namespace {
CommunityApi::Query localeQuery() {
  // The locale comes from the "language" preference with no default given here.
  return {{QStringLiteral("locale"), Preferences::instance().text(QStringLiteral("language"))}};
}

// A member as a row value: absent or null gives NULL; objects and lists cannot be a
// column value.
QVariant column(const Json& record, const char* key) {
  const auto it = record.find(key);
  // An absent or null member becomes an invalid QVariant, which is stored as NULL.
  if (it == record.end() || it->is_null()) return {};
  // An object or a list throws, which ends the level or post list being stored.
  if (it->is_structured()) throw DatabaseError(QStringLiteral("\"%1\" is not a single value").arg(QLatin1String(key)));
  return JsonUtil::toVariant(*it);
}
}  // namespace

NotifyFuture ApiLoadViewModel::updateCategoryByApi() {
  // The promise is shared so that both nested continuations can fill it after this function has
  // returned the future.
  auto promise = std::make_shared<QPromise<NotifyBack>>();
  promise->start();
  hasInternet().then(this, [this, promise](bool online) {
    if (!online) {
      // When offline, no request is sent and errorMessage is left as it was.
      promise->addResult(NotifyBack::fail(QStringLiteral("no_internet")));
      promise->finish();
      return;
    }
    errorMessage = QString();
    safeNotify();
    CommunityApi::get(QStringLiteral("/api/category"), localeQuery()).then(this, [this, promise](const HttpReply& reply) {
      promise->addResult(storeCategoryAnswer(reply));
      promise->finish();
    });
  });
  return promise->future();
}

NotifyBack ApiLoadViewModel::storeCategoryAnswer(const HttpReply& reply) {
  if (!reply.answered()) {
    safeNotify();
    return NotifyBack::fail(QStringLiteral("connect_server_error"), reply.error);
  }
  if (reply.status != 200) {
    safeNotify();
    return NotifyBack::fail(QStringLiteral("update_category_forum_error"), {}, reply.status);
  }
  const Json doc = JsonUtil::parse(reply.body);
  if (!doc.is_object()) {
    safeNotify();
    return NotifyBack::fail(QStringLiteral("connect_server_error"), QStringLiteral("the answer is not a JSON object"));
  }
  const auto data = doc.find("data");
  // A missing or null "data" gives "No data found", while a "data" of any other kind that is not a
  // list gives connect_server_error.
  if (data == doc.end() || data->is_null()) {
    safeNotify();
    return NotifyBack::fail(QStringLiteral("No data found"));
  }
  if (!data->is_array()) {
    safeNotify();
    return NotifyBack::fail(QStringLiteral("connect_server_error"), QStringLiteral("\"data\" is not a list"));
  }
  // The counter is reset so that failures from an earlier store do not mark this one as failed.
  levelErrors_ = 0;
  const NotifyBack stored = saveCategory(*data);
  safeNotify();
  // An empty list is a tree without categories, not a failure. A store that failed
  // partway must not count as done, or the weekly check would wait a week for the rest.
  if (levelErrors_ > 0) return NotifyBack::fail(QStringLiteral("update_category_forum_error"), stored.catchError);
  return NotifyBack::ok(QStringLiteral("update_category_forum_success"));
}

NotifyBack ApiLoadViewModel::saveCategory(const Json& list, RecordValue::OptInt parentIdLocal) {
  if (!list.is_array() || list.empty()) return NotifyBack::fail(QStringLiteral("Categories Empty"));
  try {
    // One transaction for the whole tree, committed also after a bad record, so that
    // what was stored before it stays (a statement per commit is far too slow on disk).
    SqlTransaction transaction;
    // saveLevel catches its own DatabaseError, so the catch below sees only errors from opening or
    // committing the transaction.
    const NotifyBack result = saveLevel(list, parentIdLocal);
    transaction.commit();
    return result;
  } catch (const DatabaseError& e) {
    ++levelErrors_;
    return NotifyBack::fail(QStringLiteral("Save Error: ") + e.text(), e.text());
  }
}

NotifyBack ApiLoadViewModel::saveLevel(const Json& list, RecordValue::OptInt parentIdLocal) {
  // A child list that is empty never gets here, because the recursion below skips it.
  if (list.empty()) return NotifyBack::fail(QStringLiteral("Categories Empty"));
  try {
    for (const Json& record : list) {
      // Each failed check throws into the catch at the end of the level: that level stops there,
      // and the records stored before it stay.
      if (!record.is_object()) throw DatabaseError(QStringLiteral("a category is not an object"));
      const auto name = record.find("name");
      if (name == record.end() || !name->is_string()) throw DatabaseError(QStringLiteral("\"name\" is not a text"));
      const auto description = record.find("description");
      if (description != record.end() && !description->is_null() && !description->is_string())
        throw DatabaseError(QStringLiteral("\"description\" is not a text"));
      const auto children = record.find("children");
      if (children != record.end() && !children->is_null() && !children->is_array())
        throw DatabaseError(QStringLiteral("\"children\" is not a list"));

      CategoryModel model;
      // The server id must be a whole number or absent/null; for example, "id":"7" as text would
      // be expected to throw through strictInt.
      model.idBackend = RecordValue::strictInt(column(record, "id"), "id");
      model.name = JsonUtil::str(name->get<std::string>());
      model.content = RecordValue::strictText(column(record, "content"), "content");
      model.parentId = parentIdLocal;
      // saveIntoBackend returns the model with its local id, which becomes the parent of the
      // record's children.
      model = CategoryModel::saveIntoBackend(model);

      // The child level's result is ignored. A failure there is counted in levelErrors_, and this
      // loop goes on with the next sibling.
      if (children != record.end() && children->is_array() && !children->empty()) saveLevel(*children, model.id);
    }
  } catch (const DatabaseError& e) {
    ++levelErrors_;
    return NotifyBack::fail(QStringLiteral("Save Error: ") + e.text(), e.text());
  }
  return NotifyBack::ok(QStringLiteral("Save Success"));
}

// For example, server id 12 requests "/api/category/view/12".
QFuture<void> ApiLoadViewModel::ApiGetPost(qint64 categoryIdBackend) {
  errorMessage = QString();
  safeNotify();
  return CommunityApi::get(QStringLiteral("/api/category/view/%1").arg(categoryIdBackend), localeQuery())
      .then(this, [this, categoryIdBackend](const HttpReply& reply) {
        storePostAnswer(reply, categoryIdBackend);
        // Notifies after every outcome, whether the store succeeded or not.
        safeNotify();
      });
}

void ApiLoadViewModel::storePostAnswer(const HttpReply& reply, qint64 categoryIdBackend) {
  if (!reply.answered()) {
    errorMessage = QStringLiteral("❌ Lỗi savePost: ") + reply.error;
    return;
  }
  if (reply.status != 200) {
    // The response body is included so the server's own error text shows.
    errorMessage = QStringLiteral("❌ Lỗi API: %1 %2").arg(reply.status).arg(QString::fromUtf8(reply.body));
    return;
  }
  const Json doc = JsonUtil::parse(reply.body);
  // is_discarded separates a body that is not JSON from JSON of the wrong shape; a JSON answer
  // that is not an object also gets the "data" message.
  if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_array()) {
    errorMessage = QStringLiteral("❌ Lỗi savePost: ") +
                   (doc.is_discarded() ? QStringLiteral("the answer is not JSON") : QStringLiteral("\"data\" is not a list"));
    return;
  }
  savePost(doc["data"], categoryIdBackend);
}

QVariantMap ApiLoadViewModel::postRow(const Json& record, qint64 categoryIdBackend) {
  if (!record.is_object()) throw DatabaseError(QStringLiteral("a post is not an object"));
  QVariantMap row{
      {QStringLiteral("id_backend"), column(record, "id_backend")},
      {QStringLiteral("name"), column(record, "name")},
      {QStringLiteral("content"), column(record, "content")},
      {QStringLiteral("image"), column(record, "image")},
      {QStringLiteral("serve_url"), column(record, "serve_url")},
      {QStringLiteral("likes"), column(record, "count_likes")},
      {QStringLiteral("vips"), column(record, "count_vips")},
      {QStringLiteral("sort"), column(record, "sort")},
      {QStringLiteral("user_name"), column(record, "user_name")},
      {QStringLiteral("user_id_backend"), column(record, "user_id")},
      {QStringLiteral("category_id"), categoryIdBackend},
      {QStringLiteral("category_id_backend"), column(record, "category_id")},
  };
  // The picture ids come as a list, a list text, one id or a text with commas; a list
  // is kept as its JSON text, which the post page reads.
  const auto images = record.find("list_image_id");
  // A list such as [3,5] is stored as the text "[3,5]"; a text or number goes through column, and
  // an object throws.
  if (images != record.end() && images->is_array())
    row.insert(QStringLiteral("list_image_id"), JsonUtil::dump(*images));
  else
    row.insert(QStringLiteral("list_image_id"), column(record, "list_image_id"));
  return row;
}

void ApiLoadViewModel::savePost(const Json& list, qint64 categoryIdBackend) {
  // An empty or non-list input returns before any transaction is opened.
  if (!list.is_array() || list.empty()) return;
  try {
    SqlTransaction transaction;  // committed also after a bad record: the posts before it stay
    // The inner catch ends the loop at the first bad record so that the commit keeps the earlier
    // ones; the outer catch absorbs errors from opening or committing.
    try {
      for (const Json& record : list) insertOrUpdatePost(postRow(record, categoryIdBackend));
    } catch (const DatabaseError&) {
    }
    transaction.commit();
  } catch (const DatabaseError&) {
  }
}

}  // namespace categories
