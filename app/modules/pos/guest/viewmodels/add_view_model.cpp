#include "modules/pos/guest/viewmodels/add_view_model.h"

#include <exception>

namespace guest {

NotifyBack AddViewModel::saveData(const GuestModel& customer) {
  isLoading = true;
  safeNotify();
  try {
    const GuestModel saved = GuestModel::save(customer);
    isLoading = false;
    safeNotify();
    if (!saved.id) return NotifyBack::fail(QStringLiteral("save_error"));
    return NotifyBack::ok(QStringLiteral("save_success"));
  } catch (const std::exception& e) {
    isLoading = false;
    safeNotify();
    return NotifyBack::fail(QString::fromUtf8(e.what()));
  }
}

}  // namespace guest
