/*
 * Requests the advertisement list from the community server and turns the reply into a map with
 * "success", "message" and, when the server reports success, "data". syncFromApi clears
 * errorMessage and notifies before the request goes out. The continuation runs on this object and
 * sets errorMessage from whichever outcome it reaches: no answer, a status other than 200, a body
 * of the wrong shape, or the server's own answer.
 */
#include "modules/advs/viewmodels/api_go_view_model.h"

#include "config/community_api.h"
#include "config/json.h"
#include "config/preferences.h"

namespace advs {

QFuture<QVariantMap> ApiGoViewModel::syncFromApi() {
  errorMessage = QString();
  safeNotify();
  // The language screen keeps the locale under "locale"; a missing one goes out as "null".
  const QString locale = Preferences::instance().text(QStringLiteral("locale"), QStringLiteral("null"));
  CommunityApi::Options options;
  options.contentType = true;
  return CommunityApi::get(QStringLiteral("/api/advs"), {{QStringLiteral("locale"), locale}}, options)
      .then(this, [this](const HttpReply& reply) {
        // Builds the failure map for transport and shape errors; unlike the status branch, it does
        // not notify.
        auto failed = [this](const QString& error) {
          errorMessage = QStringLiteral(" Loi ") + error;
          return QVariantMap{{QStringLiteral("success"), false}, {QStringLiteral("message"), errorMessage}};
        };
        if (!reply.answered()) return failed(reply.error);
        if (reply.status != 200) {
          errorMessage = QStringLiteral("❌ Lỗi API: %1").arg(reply.status);
          safeNotify();
          return QVariantMap{{QStringLiteral("success"), false}, {QStringLiteral("message"), errorMessage}};
        }
        const Json answer = JsonUtil::parse(reply.body);
        if (!answer.is_object()) return failed(QStringLiteral("the answer is not a JSON object"));
        const auto messages = answer.find("messages");
        // An absent or null "messages" is accepted and leaves errorMessage null; any other kind
        // that is not text fails.
        if (messages != answer.end() && !messages->is_null() && !messages->is_string())
          return failed(QStringLiteral("\"messages\" is not a text"));
        errorMessage = messages != answer.end() && messages->is_string() ? JsonUtil::str(messages->get<std::string>()) : QString();
        // "success" keeps the JSON kind it arrived with, so the test below passes only for a real
        // boolean true; "true" as text or 1 does not count.
        const QVariant success = answer.contains("success") ? JsonUtil::toVariant(answer["success"]) : QVariant();
        QVariantMap result{{QStringLiteral("success"), success}, {QStringLiteral("message"), errorMessage}};
        // For example, {"success":true,"data":[...]} returns the data without notifying, while
        // {"success":1} returns success 1 with no "data" and notifies.
        if (success.typeId() == QMetaType::Bool && success.toBool()) {
          result.insert(QStringLiteral("data"), answer.contains("data") ? JsonUtil::toVariant(answer["data"]) : QVariant());
          return result;
        }
        safeNotify();
        return result;
      });
}

}  // namespace advs
