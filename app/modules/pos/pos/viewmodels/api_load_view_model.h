#pragma once

#include "config/view_model.h"

namespace pos {

// The POS back-end login state behind the hub panel's login and sync buttons. For now it
// only knows whether a usable POS token is stored.
class ApiLoadViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  bool isChecking = false;
  bool isLoggedIn = false;

  // Reads the stored POS token record: logged in when one is stored whose "expires_at"
  // lies at least a second ahead (a record without it counts as expired). Notifies when
  // the check starts and when it ends; shows nothing and never fails.
  void checkLogin();
};

}  // namespace pos
