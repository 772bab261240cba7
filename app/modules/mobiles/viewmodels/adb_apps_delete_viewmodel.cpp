/*
 * Runs the delete script from the tool folder against the phone through adb. The two list
 * deletions share deleteList, which streams labelled output into `logs`, raises the caller's busy
 * flag and sets its success flag; the Google deletion runs the script without logging and answers
 * with a NotifyBack result.
 */
#include "modules/mobiles/viewmodels/adb_apps_delete_viewmodel.h"

#include "config/app_paths.h"
#include "config/process_runner.h"
#include "modules/mobiles/services/adb_tools.h"
#include "modules/mobiles/services/phone_tools.h"

namespace mobiles {

namespace {
const QString kScript = QStringLiteral("cmd_delete_apps.sh");
}

QFuture<QStringList> AdbAppsDeleteViewModel::deleteAppsConLai() {
  // app_con_lai.txt in the tool folder is the remaining-apps list that AdbAppsViewModel's search
  // writes there.
  return deleteList(AppPaths::tempDir() + QStringLiteral("/adb/app_con_lai.txt"), &isDeletingRemaining,
                    &remainingDeleted, QStringLiteral("✅ Hoàn tất "));
}

QFuture<QStringList> AdbAppsDeleteViewModel::deleteAllApps() {
  return deleteList(AppPaths::tempDir() + QStringLiteral("/adb/apps.txt"), &isDeletingAll, &allDeleted,
                    QStringLiteral("✅ Hoàn tất xóa hết"));
}

QFuture<QStringList> AdbAppsDeleteViewModel::deleteList(const QString& listPath, bool* busy, bool* succeeded,
                                                        const QString& doneLine) {
  QString error;
  const QString script = AdbTools::prepareAdbFolder(AdbTools::deleteFiles(), kScript, &error);
  if (script.isEmpty()) {
    // Replaces the whole log with this one error line; no busy flag is touched.
    logs = {QStringLiteral("⚠️ Lỗi ngoại lệ: ") + error};
    safeNotify();
    return readyFuture(logs);
  }
  logs.clear();
  *busy = true;
  safeNotify();
  // Both list deletions pass "delete_apps_con_lai" as the action and differ only in the list file;
  // the fourth argument is always empty.
  const QStringList args = {script, PhoneTools::adb(), listPath, QString(), QStringLiteral("delete_apps_con_lai")};
  // The continuation is tied to `this`, so it is cancelled if the view model goes away before the
  // run ends; busy and succeeded point at this object's own members.
  return ProcessRunner::stream(PhoneTools::shell(), args, {}, this,
                               AdbTools::logCapture(this, &logs, AdbTools::LogStyle::Labelled))
      .then(this, [this, busy, succeeded, doneLine](const ProcessResult& r) {
        if (!r.started) {
          logs << QStringLiteral("⚠️ Lỗi ngoại lệ: ") + r.error;
        } else {
          // On a failed start the success flag keeps its earlier value.
          logs << (r.exitCode == 0 ? doneLine : QStringLiteral("❌ Lỗi (exitCode: %1)").arg(r.exitCode));
          *succeeded = r.exitCode == 0;
        }
        *busy = false;
        safeNotify();
        return logs;
      });
}

NotifyFuture AdbAppsDeleteViewModel::deleteGoogleApps() {
  QString error;
  const QString script = AdbTools::prepareAdbFolder(AdbTools::deleteFiles(), kScript, &error);
  if (script.isEmpty()) return readyNotify(NotifyBack::fail(QStringLiteral("delete_failed"), {}, error));
  safeNotify();
  // The list argument names a file directly in the temporary folder; the script decides
  // what it does with it for this action.
  const QStringList args = {script, PhoneTools::adb(), AppPaths::tempDir() + QStringLiteral("/app_con_lai.txt"),
                            QString(), QStringLiteral("delete_google_apps")};
  return ProcessRunner::run(PhoneTools::shell(), args).then(this, [](const ProcessResult& r) {
    if (!r.started) return NotifyBack::fail(QStringLiteral("delete_failed"), {}, r.error);
    if (r.exitCode != 0)
      return NotifyBack::fail(QStringLiteral("delete_failed"), {}, QStringLiteral("BAT exit %1").arg(r.exitCode));
    return NotifyBack::ok(QStringLiteral("delete_success"));
  });
}

}  // namespace mobiles
