#pragma once

#include <QList>

#include "config/async.h"
#include "config/view_model.h"

// The customers' bulk action on the POS back-end ("/api/guest/bulk-action"); created
// fresh for each call.
class ApiGoGuestViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoGuestViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Deletes the customers of these server ids (see PosApi::bulkDelete for the outcomes).
  // Notifies when it starts and when the answer is in.
  NotifyFuture apiGoAction(const QList<qint64>& serverIds);
};
