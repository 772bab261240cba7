#pragma once

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

// The customers' bulk action on the POS back-end ("/api/guest/bulk-action"); created
// fresh for each call.
class ApiGoGuestViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoGuestViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Sends `body` ({"ids": [server ids], "action": "delete"}). Without a stored POS token
  // nothing is sent and the result is "Token expired, please login again!"; status 200
  // gives "Success", another status "Error" with the status as data, a failed request
  // "Exception" with the error text as data.
  NotifyFuture apiGoAction(const Json& body);
};
