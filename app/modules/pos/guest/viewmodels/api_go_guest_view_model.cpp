#include "modules/pos/guest/viewmodels/api_go_guest_view_model.h"

#include <QDebug>

#include "config/pos_api.h"

NotifyFuture ApiGoGuestViewModel::apiGoAction(const Json& body) {
  safeNotify();
  return PosApi::post(QStringLiteral("/api/guest/bulk-action"), body).then(this, [this](const PosReply& reply) {
    safeNotify();
    switch (reply.outcome) {
      case PosReply::Outcome::NoToken:
        return NotifyBack::fail(QStringLiteral("Token expired, please login again!"));
      case PosReply::Outcome::Answered:
        if (reply.status == 200) return NotifyBack::ok(QStringLiteral("Success"));
        return NotifyBack::fail(QStringLiteral("Error"), {}, reply.status);
      default:
        qWarning().noquote() << "❌ apiGoAction guest error:" << reply.error;
        return NotifyBack::fail(QStringLiteral("Exception"), {}, reply.error);
    }
  });
}
