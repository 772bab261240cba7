/*
 * Posts the entries to the config store endpoint and turns the reply into true or false, notifying
 * listeners before the request and again after the reply.
 */
#include "modules/settings/viewmodels/api_go_config_view_model.h"

#include "config/pos_api.h"

namespace settings {

QFuture<bool> ApiGoConfigViewModel::apiGoSave(const Json& items) {
  safeNotify();
  return PosApi::post(QStringLiteral("/api/config/store"), items).then(this, [this](const PosReply& reply) {
    safeNotify();
    return reply.isSuccess() && !reply.json().is_discarded();
  });
}

}  // namespace settings
