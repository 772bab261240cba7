#pragma once

#include <QList>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

// The categories' calls to the POS back-end; created fresh for each call.
class ApiGoCategoryViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoCategoryViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Stores one category ("/api/category/store"): "Api sent success" with the answer's
  // "data" as data, "Api  error", "Token expired, please login again" or "error".
  NotifyFuture apiGoSave(const Json& category);
  // Bulk delete of these server ids ("/api/category/bulk-action"; outcomes as
  // PosApi::bulkDelete gives them).
  NotifyFuture deleteProductListId(const QList<qint64>& serverIds);
};
