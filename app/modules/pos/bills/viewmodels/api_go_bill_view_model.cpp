#include "modules/pos/bills/viewmodels/api_go_bill_view_model.h"

#include "config/pos_api.h"

namespace bills {

NotifyFuture ApiGoBillViewModel::deleteMultipleByIds(const QList<qint64>& serverIds) {
  safeNotify();
  return PosApi::bulkDelete(QStringLiteral("/api/bill/bulk-action"), serverIds, this)
      .then(this, [this](const NotifyBack& result) {
        safeNotify();
        return result;
      });
}

}  // namespace bills
