#pragma once

#include <QList>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

// The units' calls to the POS back-end; created fresh for each call.
class ApiGoUnitViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoUnitViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Stores one unit ("/api/unit/store"): "Api sent success" with the answer's "data" as
  // data, "Api  error", "Token expired, please login again" or "error".
  NotifyFuture apiGoStore(const Json& unit);
  // Bulk delete of these server ids ("/api/unit/bulk-action"; outcomes as
  // PosApi::bulkDelete gives them).
  NotifyFuture deleteMultipleByIds(const QList<qint64>& serverIds);
};
