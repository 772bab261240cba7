/*
 * Sends one bulk delete of sale server ids to the back-end, notifying before the request and again
 * when the answer is in.
 */
#include "modules/pos/carts/viewmodels/api_go_cart_view_model.h"

#include "config/pos_api.h"

NotifyFuture ApiGoCartViewModel::deleteIds(const QList<qint64>& serverIds) {
  safeNotify();
  return PosApi::bulkDelete(QStringLiteral("/api/cart/bulk-action"), serverIds, this)
      .then(this, [this](const NotifyBack& result) {
        safeNotify();
        return result;
      });
}
