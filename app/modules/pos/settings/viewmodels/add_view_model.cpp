/*
 * Runs the logic of the POS setting form: a live name check for the title field, and the save.
 * saveData rejects an empty name and a save that is already running. store then runs the duplicate
 * check and the write inside one transaction. Every outcome comes back as a NotifyBack with a
 * message key, and failures are written to the debug console rather than thrown.
 */
#include "modules/pos/settings/viewmodels/add_view_model.h"

#include <QDebug>

#include "config/database_helper.h"
#include "config/json.h"
#include "config/sql.h"
#include "modules/pos/settings/models/setting_model.h"

namespace pos_settings {

void AddViewModel::checkNameRealtime(const QString& name) {
  try {
    nameExists_ = SettingModel::existsByName(name);
  } catch (const std::exception& e) {
    qDebug().noquote() << QStringLiteral("❌ checkNameRealtime: ") + QString::fromUtf8(e.what());
    nameExists_ = false;
  }
  // Notifies even when the flag did not change, so the screen redraws its error line.
  safeNotify();
}

NotifyBack AddViewModel::saveData(const QString& description, const QString& name, const QString& type,
                                  const QString& value, std::optional<qint64> id) {
  if (name.isEmpty()) {
    qDebug().noquote() << QStringLiteral("⚠️ saveData: name is empty");
    return NotifyBack::fail(QStringLiteral("required"));
  }
  // A second save while one is running returns at once instead of writing twice.
  if (isLoading()) return NotifyBack::fail(QStringLiteral("save_in_progress"));
  NotifyBack result;
  {
    // The inner block ends the guard's scope right after store, before the closing log line.
    BusyGuard busy(this);
    result = store(description, name, type, value, id);
  }
  qDebug().noquote() << QStringLiteral("🔚 saveData finished");
  return result;
}

NotifyBack AddViewModel::store(const QString& description, const QString& name, const QString& type,
                               const QString& value, std::optional<qint64> id) {
  qDebug().noquote() << QStringLiteral("🟡 saveData start — name=%1, value=%2, type=%3, editing=%4")
                            .arg(name, value, type, id ? QStringLiteral("true") : QStringLiteral("false"));
  try {
    // An edit keeps its own name (the title field is locked), so only a new entry is
    // checked against the stored names, under the save's write lock: a name stored
    // meanwhile by a download or a restore is found here.
    SqlTransaction transaction;
    if (!id) {
      nameExists_ = SettingModel::existsByName(name);
      // Notified here so the form shows the name error even when the save stops.
      safeNotify();
      qDebug().noquote() << QStringLiteral("🔍 checkNameRealtime result: ") +
                                (nameExists_ ? QStringLiteral("true") : QStringLiteral("false"));
      if (nameExists_) {
        qDebug().noquote() << QStringLiteral("🚫 saveData stopped: name already exists");
        // Returns before commit, so nothing from this save is committed.
        return NotifyBack::fail(QStringLiteral("name_exists"));
      }
    }
    SettingModel setting;
    setting.id = id;
    setting.name = name;
    setting.value = value;
    setting.type = type;
    setting.description = description;
    qDebug().noquote() << QStringLiteral("🧩 Ready to save: ") +
                              JsonUtil::dump(JsonUtil::fromVariant(setting.toMap()));
    SettingModel::insertOrUpdateById(setting);
    // Committed only after the write returned. An exception from insertOrUpdateById skips the
    // commit and lands in the catch below.
    transaction.commit();
    qDebug().noquote() << QStringLiteral("✅ Saved to database successfully");
    return NotifyBack::ok(QStringLiteral("save_success"));
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    qDebug().noquote() << QStringLiteral("❌ Lỗi khi lưu cấu hình: ") + error;
    // The exception text is returned as the failure's second part, so the screen can show the
    // reason.
    return NotifyBack::fail(QStringLiteral("save_error"), error);
  }
}

}  // namespace pos_settings
