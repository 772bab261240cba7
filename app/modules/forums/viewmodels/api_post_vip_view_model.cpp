/*
 * Fetches one post's sub-posts and comments from the community server and writes them to local
 * storage. apiGet chains three steps: get a token, send the GET request, then store. The loading
 * flag stays set from the start to the end of that chain. store checks the whole answer's shape
 * before writing anything. It then saves the sub-posts through a short-lived PostVipModel and only
 * after that the comments. Every failure comes back as a NotifyBack with a message key or text.
 */
#include "modules/forums/viewmodels/api_post_vip_view_model.h"

#include "config/community_api.h"
#include "config/database_helper.h"
#include "config/json.h"
#include "config/preferences.h"
#include "modules/comments/services/comment_service.h"
#include "modules/forums/models/post_vip_model.h"
#include "modules/forums/services/community_token.h"
#include "modules/galleries/viewmodels/create_thumbnail_viewmodel.h"

namespace posts {

NotifyFuture ApiPostVipViewModel::_getValidAccessToken() { return validCommunityToken(this); }

NotifyFuture ApiPostVipViewModel::apiGet(qint64 postIdBackend, qint64 postId) {
  setLoading(true);  // every way out ends in the last step, which clears it
  const QString language = Preferences::instance().text(QStringLiteral("language"));
  return _getValidAccessToken()
      .then(this,
            [this, language, postIdBackend, postId](const NotifyBack& token) -> NotifyFuture {
              // A failed token result is passed through unchanged, so its message reaches the
              // caller and no request is sent.
              if (!token.status) return readyNotify(token);
              CommunityApi::Options options;
              options.bearer = token.data.toString();
              // Both unwraps flatten a future of a future, so the last continuation receives the
              // store outcome directly.
              return CommunityApi::get(QStringLiteral("/api/post/%1").arg(postIdBackend),
                                       {{QStringLiteral("locale"), language}}, options)
                  .then(this, [this, postIdBackend, postId](const HttpReply& reply) {
                    return store(reply, postIdBackend, postId);
                  })
                  .unwrap();
            })
      .unwrap()
      .then(this, [this](const NotifyBack& result) {
        setLoading(false);
        return result;
      });
}

NotifyFuture ApiPostVipViewModel::store(const HttpReply& reply, qint64 postIdBackend, qint64 postId) {
  // An unanswered request reports the client's error text, or a generic connection key when that
  // text is empty.
  if (!reply.answered()) return readyNotify(NotifyBack::fail(reply.error.isEmpty() ? QStringLiteral("connect_server_error") : reply.error));
  if (reply.status != 200) return readyNotify(NotifyBack::fail(QStringLiteral("api_backend_error")));
  const Json doc = JsonUtil::parse(reply.body);
  if (!doc.is_object()) return readyNotify(NotifyBack::fail(QStringLiteral("the answer is not a JSON object")));
  const auto success = doc.find("success");
  const auto data = doc.find("data");
  // Nothing to store is no update: the page must not report success for it.
  if (success == doc.end() || !success->is_boolean() || !success->get<bool>() || data == doc.end() || data->is_null())
    return readyNotify(NotifyBack::fail(QStringLiteral("api_backend_error")));
  // Every record is checked before any is saved, so one malformed element stores nothing at all.
  if (!data->is_array()) return readyNotify(NotifyBack::fail(QStringLiteral("\"data\" is not a list")));
  for (const Json& record : *data)
    if (!record.is_object()) return readyNotify(NotifyBack::fail(QStringLiteral("a sub-post is not an object")));
  safeNotify();

  auto* thumbnails = new galleries::CreateThumbnailViewmodel;
  // The model gets a callback that crops thumbnails for a batch of addresses. Because it is
  // parented to this view model, it is reclaimed with it even if the continuation never runs.
  auto* model = new PostVipModel([thumbnails](const QStringList& addresses) { return thumbnails->cropMultiple(addresses); }, this);
  thumbnails->setParent(model);  // made for this model, and gone with it
  // The comments are copied out here because doc is gone before the save finishes. A missing key
  // gives a null Json, which later fails the list check.
  const Json comments = doc.contains("comments") ? doc["comments"] : Json();
  return model->saveLists(*data, postId, postIdBackend)
      .then(this, [model, comments, postId, postIdBackend](const QString& error) {
        // deleteLater also takes the thumbnail maker with it, since that is the model's child.
        model->deleteLater();
        if (!error.isNull()) return NotifyBack::fail(error);
        // This runs after the sub-posts are saved, so a bad comments value reports failure while
        // those rows stay.
        if (!comments.is_array()) return NotifyBack::fail(QStringLiteral("\"comments\" is not a list"));
        try {
          comments::CommentService().saveListsComment(comments, postId, postIdBackend, std::nullopt);
        } catch (const DatabaseError& e) {
          return NotifyBack::fail(e.text());
        }
        return NotifyBack::ok(QStringLiteral("update_success"));
      });
}

}  // namespace posts
