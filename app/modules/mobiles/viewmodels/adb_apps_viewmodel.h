#pragma once

#include <QStringList>

#include "config/async.h"
#include "config/view_model.h"

namespace mobiles {

// Finds the apps on the attached Android phone that are not on the keep list, writes
// them to "app_con_lai.txt" in the tool folder and opens that file.
class AdbAppsViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AdbAppsViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Whether the last search's script exited with 0.
  bool isDone = false;
  QStringList logs;

  // (true, "success", logs) when the list was written; (false, "error", logs) when the
  // script failed, could not start or left no app list; (false, the reason, logs) when
  // the keep list could not be written (then nothing is started).
  NotifyFuture timAppConLai();
  // Writes the keep list into the tool folder; its path, or empty with `error`.
  QString exportProtectedApps(QString* error = nullptr);
  // "apps.txt" less the keep list -> "app_con_lai.txt", opened, and the keep list file
  // removed. False when a list is missing or the result cannot be written.
  bool compareAndExportRemainingApps(const QString& keepListPath);
};

}  // namespace mobiles
