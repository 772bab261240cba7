/*
 * Sends a comment to the community server in two chained steps: first a valid community token,
 * then a JSON POST to the comment store with that token as bearer. Both outcomes are folded into a
 * NotifyBack, and safeNotify runs at the start and again as each path finishes.
 */
#include "modules/comments/viewmodels/api_go_comment.h"

#include "config/community_api.h"
#include "config/translations.h"
#include "modules/forums/services/community_token.h"

namespace comments {

NotifyFuture ApiGoComment::_getValidAccessToken() {
  return posts::validCommunityToken(this, translate(QStringLiteral("login_error")) + QLatin1Char(' '));
}

NotifyFuture ApiGoComment::apiSave(const Json& body) {
  safeNotify();
  // The body is serialised once, before the token wait, and the bytes are captured by value.
  const QByteArray payload = JsonUtil::dump(body).toUtf8();
  // The outer then yields a future of a NotifyFuture; the final unwrap flattens it into one.
  return _getValidAccessToken()
      .then(this,
            [this, payload](const NotifyBack& token) -> NotifyFuture {
              if (!token.status) {
                safeNotify();
                // A failed token step is passed on unchanged, without contacting the server.
                return readyNotify(token);
              }
              CommunityApi::Options options;
              options.bearer = token.data.toString();
              return CommunityApi::postJson(QStringLiteral("/api/comment/store"), payload, options)
                  .then(this, [this](const HttpReply& reply) {
                    // A failed reply or an unreadable body becomes a null Json, which the next
                    // check rejects.
                    const Json answer = reply.ok() ? JsonUtil::parse(reply.body) : Json();
                    const auto messages = answer.is_object() ? answer.find("messages") : answer.end();
                    safeNotify();
                    if (!answer.is_object() || messages == answer.end() || !messages->is_string())
                      return NotifyBack::fail(QStringLiteral("api_backend_error"));
                    const auto data = answer.find("data");
                    return NotifyBack::ok(JsonUtil::str(messages->get<std::string>()),
                                          data == answer.end() ? QVariant() : JsonUtil::toVariant(*data));
                  });
            })
      .unwrap();
}

}  // namespace comments
