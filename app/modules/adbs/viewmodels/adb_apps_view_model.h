#pragma once

#include <QFuture>

#include "config/view_model.h"

namespace adbs {

// Lists the attached phone's apps with "get_apps.sh" (which writes "apps_con_lai.txt"),
// opens that list, and starts the console script. Files are used in place, in the
// program's data folder.
class AdbAppsViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AdbAppsViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Whether the last listing succeeded.
  bool isDone = false;

  QFuture<QString> listInstalledApps();
  QString reviewApps();
  void runBatFile();
};

// Deletes the listed apps with "delete_apps.sh".
class AdbAppsDeleteViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AdbAppsDeleteViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  QFuture<QString> appsDelete();
};

// Whether a script's output ends with the line "status:true" (blanks around it allowed).
bool endsWithStatusTrue(const QString& output);

}  // namespace adbs
