#include "modules/pos/guest/viewmodels/add_view_model.h"

#include <exception>

#include "config/sql.h"

namespace guest {

NotifyBack AddViewModel::saveData(const GuestModel& customer) {
  BusyGuard busy(this);
  try {
    // GuestModel::save answers a new customer of a stored tax code with the stored one
    // (the invoice import relies on that); from the form nothing typed would be kept,
    // so the shop keeper is told instead of being told "saved". The tax code is looked
    // up under the save's write lock: a customer of that code stored meanwhile by an
    // invoice import is found, not stored a second time.
    SqlTransaction transaction;
    if (!customer.id && customer.taxCode && !customer.taxCode->trimmed().isEmpty()) {
      if (const auto stored = GuestModel::findByTaxCode(*customer.taxCode))
        return NotifyBack::fail(QStringLiteral("guest_tax_code_exists"), stored->name);
    }
    const GuestModel saved = GuestModel::save(customer);
    if (!saved.id) return NotifyBack::fail(QStringLiteral("save_error"));
    transaction.commit();
    return NotifyBack::ok(QStringLiteral("save_success"));
  } catch (const std::exception& e) {
    return NotifyBack::fail(QString::fromUtf8(e.what()));
  }
}

}  // namespace guest
