/*
 * Runs the ADB helper shell scripts from the phone tools' legacy folder and turns each outcome
 * into a Vietnamese message for the screen. Listing and deletion start a script through
 * ProcessRunner and set the loading flag around the run. They check the result in this order: the
 * process did not start, it exited non-zero, or its last output line says status:true. Reviewing
 * the list and opening the console are detached launches that do not wait.
 */
#include "modules/adbs/viewmodels/adb_apps_view_model.h"

#include <QFile>

#include "config/process_runner.h"
#include "modules/mobiles/services/phone_tools.h"

namespace adbs {

namespace {

// Builds the full path of a file in the legacy folder, where the scripts and the list they write
// are kept.
QString inPlace(const QString& name) { return PhoneTools::legacyDir() + QLatin1Char('/') + name; }

QFuture<ProcessResult> runScript(const QString& name) {
  return ProcessRunner::run(PhoneTools::shell(), {inPlace(name)}, {PhoneTools::legacyDir()});
}

}  // namespace

bool endsWithStatusTrue(const QString& output) {
  // Trimming first drops a trailing newline, so output whose last real line is status:true still
  // matches. Empty output leaves one empty line and gives false.
  return output.trimmed().split(QLatin1Char('\n')).last().trimmed() == QLatin1String("status:true");
}

QFuture<QString> AdbAppsViewModel::listInstalledApps() {
  setLoading(true);
  // The mark is cleared before the run, so a failed listing never keeps the previous success.
  isDone = false;
  safeNotify();
  return runScript(QStringLiteral("get_apps.sh")).then(this, [this](const ProcessResult& r) {
    QString text;
    if (!r.started) {
      text = QStringLiteral("Lỗi: ") + r.error;
    } else if (r.exitCode != 0) {
      text = QStringLiteral("ADB lỗi: ") + r.err.trimmed();
    } else if (endsWithStatusTrue(r.out)) {
      isDone = true;
      text = QStringLiteral("Đã quét thành công!");
    } else {
      text = QStringLiteral("Không tìm thấy thiết bị hoặc ADB lỗi.");
    }
    setLoading(false);
    return text;
  });
}

QString AdbAppsViewModel::reviewApps() {
  const QString list = inPlace(QStringLiteral("apps_con_lai.txt"));
  // Checked first, so a missing list reports its own path instead of whatever the opener would
  // say.
  if (!QFile::exists(list)) return QStringLiteral("Lỗi khi mở file: ") + QStringLiteral("không có tệp ") + list;
  QString error;
  if (!ProcessRunner::startDetached(PhoneTools::opener(), {list}, {}, &error))
    return QStringLiteral("Lỗi khi mở file: ") + error;
  return QStringLiteral("Đã mở file apps_con_lai.txt");
}

void AdbAppsViewModel::runBatFile() {
  // A console of its own; a desktop without a terminal simply shows nothing.
  ProcessRunner::startDetached(PhoneTools::terminal(),
                               {QStringLiteral("-e"), PhoneTools::shell(), inPlace(QStringLiteral("adb_new_p01.sh"))},
                               PhoneTools::legacyDir());
}

QFuture<QString> AdbAppsDeleteViewModel::appsDelete() {
  setLoading(true);
  return runScript(QStringLiteral("delete_apps.sh")).then(this, [this](const ProcessResult& r) {
    QString text;
    if (!r.started)
      text = QStringLiteral("Lỗi: ") + r.error;
    else if (r.exitCode != 0)
      text = QStringLiteral("ADB lỗi: ") + r.err.trimmed();
    else
      text = endsWithStatusTrue(r.out) ? QStringLiteral("Xóa ứng dụng thành công!") : QStringLiteral("Xóa ứng dụng thất bại!");
    setLoading(false);
    return text;
  });
}

}  // namespace adbs
