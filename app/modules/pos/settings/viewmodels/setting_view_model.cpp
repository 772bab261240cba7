/*
 * Loads every POS setting into the view model's list for the list screen, and reports the outcome
 * as a NotifyBack with a message key.
 */
#include "modules/pos/settings/viewmodels/setting_view_model.h"

#include <QDebug>

#include "config/database_helper.h"

namespace pos_settings {

NotifyBack SettingViewModel::loadData() {
  // The guard spans both the success path and the failure path, and it ends when the function
  // returns.
  BusyGuard busy(this);
  try {
    settings = SettingModel::getAll();
    qDebug().noquote() << QStringLiteral("✅ Loaded %1 settings from database").arg(settings.size());
    return NotifyBack::ok(QStringLiteral("success"));
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    qDebug().noquote() << QStringLiteral("❌ Lỗi khi load settings: ") + error;
    return NotifyBack::fail(QStringLiteral("sys_error"), error);
  }
}

}  // namespace pos_settings
