#pragma once

#include <QVariant>

#include "config/async.h"
#include "config/http_client.h"
#include "config/view_model.h"

namespace posts {

// The download of a post's VIP sub-posts and comments from the community server, with
// the community token. `isLoading()` while it runs.
class ApiPostVipViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // GET "/api/post/<server id>?locale=<language>" with the bearer. On an answer with
  // "success" true and a "data" list, stores the sub-posts (thumbnails made on the way)
  // and then the "comments" list under the post's LOCAL id: (true, "update_success").
  // An answer without "success" true or without data stores nothing and, like any other
  // status, gives (false, "api_backend_error"); a token step's failure gives its message;
  // an error on the way gives (false, its text), with the rows stored before it kept.
  NotifyFuture apiGet(qint64 postIdBackend, qint64 postId);

  NotifyFuture _getValidAccessToken();

 private:
  NotifyFuture store(const HttpReply& reply, qint64 postIdBackend, qint64 postId);
};

}  // namespace posts
