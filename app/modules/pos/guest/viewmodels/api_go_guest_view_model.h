#pragma once

#include <QObject>

#include "config/async.h"
#include "config/json.h"

// The customers' bulk action on the POS back-end ("/api/guest/bulk-action"); created
// fresh for each call.
class ApiGoGuestViewModel : public QObject {
  Q_OBJECT

 public:
  explicit ApiGoGuestViewModel(QObject* parent = nullptr) : QObject(parent) {}

  // Sends `body` ({"ids": [server ids], "action": "delete"}). Without a stored POS token
  // nothing is sent and the result is "Token expired, please login again!"; status 200
  // gives "Success", another status "Error" with the status as data, a failed request
  // "Exception" with the error text as data.
  NotifyFuture apiGoAction(const Json& body);

  void dispose() { disposed_ = true; }
  bool isDisposed() const { return disposed_; }

 Q_SIGNALS:
  void changed();

 protected:
  void safeNotify() {
    if (!disposed_) Q_EMIT changed();
  }

 private:
  bool disposed_ = false;
};
