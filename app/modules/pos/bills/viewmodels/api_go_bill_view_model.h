#pragma once

#include <QList>

#include "config/async.h"
#include "config/view_model.h"

namespace bills {

// The invoices' calls to the POS back-end ("/api/bill/..."); created fresh for each call.
class ApiGoBillViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoBillViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Deletes the invoices of these server ids on the server (see PosApi::bulkDelete for
  // the outcomes). Notifies when it starts and when the answer is in.
  NotifyFuture deleteMultipleByIds(const QList<qint64>& serverIds);
};

}  // namespace bills
