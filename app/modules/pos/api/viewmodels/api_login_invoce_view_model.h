#pragma once

#include <QString>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

// The provider login ("/auth/login") and the storing of its token.
class ApiLoginInvoceViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit ApiLoginInvoceViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // (true, "save_success", the answer's "data") with the token stored; (false,
  // "username_or_password_error") for any status but 200; (false, "serve_error") when
  // the call, the decoding, a member's type or the store fails.
  static NotifyFuture loginViettel(const QString& username, const QString& password);

  // The record stored for a 200 answer received at `receivedAtSecs`: "expires_at" is
  // "created_at" (else the time of receipt) plus "expires_in" (else 1200). Throws
  // std::invalid_argument when either is present but not a whole number.
  static Json tokenRecord(const Json& answer, qint64 receivedAtSecs);
};
