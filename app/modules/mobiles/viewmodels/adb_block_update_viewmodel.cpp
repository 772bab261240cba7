/*
 * Runs one device action, chosen by key, on an attached Android phone and resolves with its log.
 * adbAction first has a ReadInfoViewmodel do a full reading. run then copies the list-action
 * script and fills the tool folder. attempt streams the script through the shell and retries after
 * a pause until the script exits with 0, cannot start, or has used kAttempts runs. Every path ends
 * in finish, which clears the loading flag and hands the shared logs to the promise.
 */
#include "modules/mobiles/viewmodels/adb_block_update_viewmodel.h"

#include <QDebug>

#include "config/process_runner.h"
#include "modules/mobiles/services/adb_tools.h"
#include "modules/mobiles/services/phone_tools.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"

namespace mobiles {

QString AdbBlockUpdateViewModel::prepareBatFile(QString* error) {
  return PhoneTools::freshCopy(QStringLiteral("cmd_list_action.sh"), QStringLiteral("adb_bat_cmd_list_action.bat"),
                               error);
}

QString AdbBlockUpdateViewModel::prepareAdbFolder(QString* error) {
  if (AdbTools::prepareAdbFolder(AdbTools::actionFiles(), QStringLiteral("cmd_list_action.sh"), error).isEmpty())
    return {};
  return PhoneTools::adb();
}

QFuture<QStringList> AdbBlockUpdateViewModel::adbAction(const QString& key) {
  auto promise = std::make_shared<QPromise<QStringList>>();
  promise->start();
  QFuture<QStringList> future = promise->future();
  // A full reading of the phone comes first; no step depends on what it finds.
  auto* reader = new ReadInfoViewmodel(this);
  // The reading's result is dropped, and the reader is released with deleteLater once it has
  // answered.
  reader->getDeviceInfo().then(this, [this, promise, key, reader](const Json&) {
    reader->deleteLater();
    run(promise, key);
  });
  return future;
}

void AdbBlockUpdateViewModel::run(const Promise& promise, const QString& key) {
  QString error;
  const QString script = prepareBatFile(&error);
  // prepareAdbFolder runs only when the script copy succeeded, so error holds the reason for the
  // first failure.
  if (script.isEmpty() || prepareAdbFolder(&error).isEmpty()) {
    logs = {QStringLiteral("⚠️ Lỗi ngoại lệ: ") + error};
    finish(promise);
    return;
  }
  logs.clear();
  setLoading(true);
  attempt(promise, script, key, 1);
}

void AdbBlockUpdateViewModel::attempt(const Promise& promise, const QString& script, const QString& key, int n) {
  logs << QStringLiteral("🔄 running %1...").arg(n);
  safeNotify();
  // The arguments are the script, the adb path, an empty third argument and the action key; output
  // lines go into logs as they arrive.
  ProcessRunner::stream(PhoneTools::shell(), {script, PhoneTools::adb(), QString(), key}, {}, this,
                        AdbTools::logCapture(this, &logs, AdbTools::LogStyle::AsTheyCame))
      .then(this, [this, promise, script, key, n](const ProcessResult& r) {
        if (!r.started) {
          const QString line = QStringLiteral("⚠️ Lỗi ngoại lệ: ") + r.error;
          logs << line;
          qDebug().noquote() << line;
          finish(promise);
          return;
        }
        if (r.exitCode == 0) {
          logs << QStringLiteral("✅ Thành công!");
          finish(promise);
          return;
        }
        logs << QStringLiteral("❌ Lỗi (exitCode: %1)").arg(r.exitCode);
        safeNotify();
        // With 5 attempts and 3000 ms pauses, a failing action waits through four pauses, 12 s in
        // all, besides the runs themselves.
        if (n >= kAttempts) {
          finish(promise);
          return;
        }
        PhoneTools::wait(kPauseMs).then(this, [this, promise, script, key, n] { attempt(promise, script, key, n + 1); });
      });
}

void AdbBlockUpdateViewModel::finish(const Promise& promise) {
  setLoading(false);
  promise->addResult(logs);
  promise->finish();
}

}  // namespace mobiles
