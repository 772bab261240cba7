#include "modules/pos/guest/viewmodels/add_view_model.h"

#include <exception>

namespace guest {

NotifyBack AddViewModel::saveData(const GuestModel& customer) {
  BusyGuard busy(this);
  try {
    const GuestModel saved = GuestModel::save(customer);
    if (!saved.id) return NotifyBack::fail(QStringLiteral("save_error"));
    return NotifyBack::ok(QStringLiteral("save_success"));
  } catch (const std::exception& e) {
    return NotifyBack::fail(QString::fromUtf8(e.what()));
  }
}

}  // namespace guest
