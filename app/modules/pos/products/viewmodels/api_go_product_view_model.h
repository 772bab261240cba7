#pragma once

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

  // Sends {"ids": [server ids], "action": "delete"} to "/api/product/bulk-action".
  // 200: (true, "Success"); another status: (false, "Error") with the status in `data`;
  // no token: (false, "Token expired, please login again!"); a failed request:
  // (false, "Exception") with the error text in `data`. The answer body is not read.
  NotifyFuture deleteProductListId(const Json& map);
};
