#pragma once

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/guest/models/guest_model.h"

namespace guest {

// Saving the customer form. The stock module has its own AddViewModel, hence the
// module's namespace.
class AddViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit AddViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // "save_success"; "guest_tax_code_exists" (the stored customer's name as catchError)
  // for a new customer whose tax code is stored already, storing nothing; "save_error"
  // when nothing got an id, or the error's text.
  NotifyBack saveData(const GuestModel& customer);
};

}  // namespace guest
