#pragma once

#include <QVariantMap>

#include "config/async.h"
#include "config/view_model.h"

// Account registration. Busy (isLoading) while the request runs; silent once disposed.
class RegisterViewModel : public ViewModel {
  Q_OBJECT
 public:
  // `fields`: "name", "username", "email", "password", "phone", "captcha" and
  // "captcha_key" (null when no captcha has been loaded). Sends "locale" = the preference
  // "language" and "country" = the preference "locale". A 200 answer is checked whole
  // (numeric or absent "expires_in", a "user" object) before "token_pay" and "profile"
  // are written. Results: "register_success", "language_is_not_setting" (nothing sent),
  // the server's error text, or "register_error" for anything that failed on the way
  // (also a missing captcha key: nothing is sent then).
  NotifyFuture submit(const QVariantMap& fields);
};
