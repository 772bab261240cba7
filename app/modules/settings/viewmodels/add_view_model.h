#pragma once

#include <QFuture>
#include <QList>
#include <QString>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/settings/models/setting_model.h"

namespace settings {

// The entries of one settings group being edited, saved and uploaded.
class AddViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AddViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // The entries of the group being edited, in catalogue order.
  QList<SettingModel> settings;

  // Fills `settings` with the group's catalogue entries, each with its stored value
  // (rows matched by name; a stored NULL reads as "") or else the catalogue default.
  // A failure is written to the debug console and keeps the previous list.
  void loadData(const QString& groupName);
  // Saves every entry in order, reloads the settings cache, then uploads them unless
  // `skipUpload`: "save_success", "save_success_but_sys_error" (saved, upload failed)
  // or "save_error" with the error as detail (the entries before it stay saved).
  NotifyFuture saveAll(bool skipUpload);
  // Uploads the entries (secret ones left out); true when the server accepted them.
  QFuture<bool> apiGo(const QList<SettingModel>& list);
};

}  // namespace settings
