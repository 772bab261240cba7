/*
 * Saves one print template and reports the outcome as a NotifyBack; clearing the other defaults
 * and the save share one transaction, committed only after both succeed.
 */
#include "modules/pos/prints/viewmodels/add_print_template_view_model.h"

#include "config/sql.h"

NotifyBack AddPrintTemplateViewModel::saveData(PrintTemplateModel tpl) {
  if (isLoading()) return NotifyBack::fail(QStringLiteral("saving"));
  BusyGuard busy(this);
  try {
    SqlTransaction transaction;
    // Only a value of exactly 1 clears the others; a missing mark counts as 0.
    if (tpl.isDefault.value_or(0) == 1) PrintTemplateModel::resetAllDefault();
    PrintTemplateModel::save(tpl);
    transaction.commit();
    return NotifyBack::ok(QStringLiteral("save_success"), QVariant::fromValue(tpl));
  } catch (const std::exception& e) {
    return NotifyBack::fail(QString::fromUtf8(e.what()));
  }
}
