/*
 * Sends the customers' bulk delete for the given server ids, notifying before the request and
 * again when the answer arrives, and passes the answer through unchanged.
 */
#include "modules/pos/guest/viewmodels/api_go_guest_view_model.h"

#include "config/pos_api.h"

NotifyFuture ApiGoGuestViewModel::apiGoAction(const QList<qint64>& serverIds) {
  safeNotify();
  return PosApi::bulkDelete(QStringLiteral("/api/guest/bulk-action"), serverIds, this)
      .then(this, [this](const NotifyBack& result) {
        safeNotify();
        return result;
      });
}
