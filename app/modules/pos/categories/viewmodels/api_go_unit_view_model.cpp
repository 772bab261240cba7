#include "modules/pos/categories/viewmodels/api_go_unit_view_model.h"

#include "modules/pos/categories/viewmodels/record_calls.h"

NotifyFuture ApiGoUnitViewModel::apiGoStore(const Json& unit) {
  return RecordCalls::store(QStringLiteral("/api/unit/store"), unit, this);
}

NotifyFuture ApiGoUnitViewModel::deleteMultipleByIds(const Json& body) {
  return RecordCalls::bulkAction(QStringLiteral("/api/unit/bulk-action"), body, this);
}
