/*
 * Fetches a captcha from the account server and gives back the decoded answer, or nothing.
 */
#include "modules/users/viewmodels/captcha_view_model.h"

#include <QNetworkRequest>

#include "config/async.h"
#include "config/network.h"
#include "modules/users/services/account_requests.h"

QFuture<std::optional<Json>> CaptchaViewModel::loadCaptcha() {
  const auto server = AccountRequests::accountServer();
  // Only an empty base address skips the request; this GET does not use the client id or secret.
  if (server.base.isEmpty()) return readyFuture<std::optional<Json>>(std::nullopt);
  const QNetworkRequest request(server.url(QStringLiteral("/api/captcha")));
  return Network::send("GET", request).then([](const Network::Reply& reply) -> std::optional<Json> {
    if (!reply.answered || reply.status != 200) return std::nullopt;
    Json answer = JsonUtil::parse(reply.body);
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    return answer;
  });
}
