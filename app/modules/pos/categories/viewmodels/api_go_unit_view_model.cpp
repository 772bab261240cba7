/*
 * The same shape as the category calls, with the unit paths: store goes through RecordCalls::store
 * bound to this object, and bulk delete goes through PosApi::bulkDelete.
 */
#include "modules/pos/categories/viewmodels/api_go_unit_view_model.h"

#include "config/pos_api.h"
#include "modules/pos/categories/viewmodels/record_calls.h"

NotifyFuture ApiGoUnitViewModel::apiGoStore(const Json& unit) {
  return RecordCalls::store(QStringLiteral("/api/unit/store"), unit, this);
}

NotifyFuture ApiGoUnitViewModel::deleteMultipleByIds(const QList<qint64>& serverIds) {
  return PosApi::bulkDelete(QStringLiteral("/api/unit/bulk-action"), serverIds, this);
}
