#pragma once

#include <QList>

#include "config/async.h"
#include "config/view_model.h"

// The sales' bulk action on the POS back-end ("/api/cart/bulk-action"); created fresh for
// each call.
class ApiGoCartViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoCartViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Deletes the sales of these server ids (see PosApi::bulkDelete for the outcomes).
  // Notifies when it starts and when the answer is in.
  NotifyFuture deleteIds(const QList<qint64>& serverIds);
};
