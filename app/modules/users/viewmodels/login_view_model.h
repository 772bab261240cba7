#pragma once

#include <QString>

#include "config/async.h"
#include "config/view_model.h"

namespace users {

// The login screen's form: the two texts, the busy flag and whether the password is
// hidden. (The e-invoice and purchase-bill modules have their own LoginViewModel.)
class LoginViewModel : public ViewModel {
  Q_OBJECT
 public:
  QString username;
  QString password;
  bool obscurePassword = true;

  // The account login with both texts trimmed; the result carries its status and
  // message only.
  NotifyFuture login();
  void togglePasswordVisibility();
};

}  // namespace users
