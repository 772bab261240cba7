#pragma once

#include <QFuture>
#include <QString>

#include "config/async.h"
#include "config/http_client.h"
#include "config/json.h"
#include "config/record_values.h"
#include "config/view_model.h"

namespace categories {

// Downloads of the community cache: the category tree and the posts of one category.
// Both are fetched without a token; the screens read only the local tables.
class ApiLoadViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // The last post-download error; null when there is none.
  QString errorMessage;

  // Probes the server, downloads the tree and stores it. (true,
  // "update_category_forum_success"); (false, ...) "no_internet" (nothing sent),
  // "update_category_forum_error" (another status, or storing failed partway: the rows
  // stored so far stay), "No data found", "connect_server_error".
  NotifyFuture updateCategoryByApi();

  // Stores a list of category records depth first, children under the parent's new
  // local id. (true, "Save Success"), (false, "Categories Empty"), (false, "Save Error: "
  // + error) for the first bad record of this level; rows stored before it stay, and an
  // error in a child level ends only that level.
  NotifyBack saveCategory(const Json& list, RecordValue::OptInt parentIdLocal = std::nullopt);

  // Downloads and stores the posts listed under one category (server id); an error is
  // left in `errorMessage`.
  QFuture<void> ApiGetPost(qint64 categoryIdBackend);
  // Adds one `posts` row per record, listed under `categoryIdBackend`; stops silently at
  // the first record that cannot be stored (the ones before it stay).
  void savePost(const Json& list, qint64 categoryIdBackend);

  // The `posts` row of one post record of the server (throws DatabaseError for a record
  // that cannot be a row).
  static QVariantMap postRow(const Json& record, qint64 categoryIdBackend);

 private:
  NotifyBack storeCategoryAnswer(const HttpReply& reply);
  NotifyBack saveLevel(const Json& list, RecordValue::OptInt parentIdLocal);
  void storePostAnswer(const HttpReply& reply, qint64 categoryIdBackend);

  int levelErrors_ = 0;  // failed levels of the current tree store
};

}  // namespace categories
