/*
 * Binds the category paths to the shared calls: store goes through RecordCalls::store with this
 * object as the reply's context, and delete goes through PosApi::bulkDelete.
 */
#include "modules/pos/categories/viewmodels/api_go_category_view_model.h"

#include "config/pos_api.h"
#include "modules/pos/categories/viewmodels/record_calls.h"

NotifyFuture ApiGoCategoryViewModel::apiGoSave(const Json& category) {
  return RecordCalls::store(QStringLiteral("/api/category/store"), category, this);
}

NotifyFuture ApiGoCategoryViewModel::deleteProductListId(const QList<qint64>& serverIds) {
  return PosApi::bulkDelete(QStringLiteral("/api/category/bulk-action"), serverIds, this);
}
