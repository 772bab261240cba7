#pragma once

#include <QStringList>

#include "config/async.h"
#include "config/view_model.h"

namespace mobiles {

// Deletes apps from the attached Android phone: the remaining apps of the last search,
// every app the search listed, or the Google apps. Both list deletions write into the
// one `logs`.
class AdbAppsDeleteViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AdbAppsDeleteViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool isDeletingRemaining = false;
  bool isDeletingAll = false;
  bool isDeletingGoogle = false;  // no operation sets it: the Google deletion shows no busy look
  bool remainingDeleted = false;
  bool allDeleted = false;
  QStringList logs;

  QFuture<QStringList> deleteAppsConLai();
  QFuture<QStringList> deleteAllApps();
  // (true, "delete_success"), or (false, "delete_failed", "BAT exit N" or the error).
  NotifyFuture deleteGoogleApps();

 private:
  QFuture<QStringList> deleteList(const QString& listPath, bool* busy, bool* succeeded, const QString& doneLine);
};

}  // namespace mobiles
