#include "modules/pos/invoices/viewmodels/detail_view_model.h"

#include "config/sql.h"

namespace invoices {

notifyBack DetailViewModel::saveData(InvoiceModel invoice) {
  safeNotify();
  notifyBack result;
  if (invoice.id == 0) invoice.id.reset();
  try {
    // The one-default rule is read inside the save's transaction: a worker (a restore)
    // cannot then store another default between the check and the write.
    SqlTransaction transaction;
    if (invoice.isDefault && InvoiceModel::hasDefault(invoice.id.value_or(0))) {
      result.message = QStringLiteral("Only select 1 template default.");
    } else {
      InvoiceModel::save(invoice);
      transaction.commit();
      result.status = true;
    }
  } catch (const std::exception& e) {
    result.message = QString::fromUtf8(e.what());
  }
  safeNotify();
  return result;
}

}  // namespace invoices
