#pragma once

#include <QList>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

// The two server calls of products on the POS back-end. Created for one call and
// dropped afterwards. Neither call throws: every failure is a false NotifyBack, and
// without a stored POS token nothing is sent.
class ApiGoProductViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoProductViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Uploads one product (`ProductModel::toApiMap`) to "/api/product/store".
  // 200: (true, "Api sent success") with the answer's "data" as a QVariantMap in `data`;
  // another status: (false, the answer's "message"); no token: (false, "Token expired,
  // please login again"); an answer that is no JSON, a refusal without a "message" text
  // or a failed request: (false, "error").
  NotifyFuture apiGoSave(const Json& map);

  // Deletes the products of these server ids on "/api/product/bulk-action" (see
  // PosApi::bulkDelete for the outcomes); busy until the answer is in.
  NotifyFuture deleteProductListId(const QList<qint64>& serverIds);
};
