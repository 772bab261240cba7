/*
 * Finds the apps on the phone that are not on the keep list. timAppConLai first writes the keep
 * list into the tool folder, then streams the search script, and on a clean exit
 * compareAndExportRemainingApps turns the tool folder's apps.txt minus the keep list into
 * app_con_lai.txt, the file the deletion view model reads. `logs` and the loading flag follow each
 * step.
 */
#include "modules/mobiles/viewmodels/adb_apps_viewmodel.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include "config/process_runner.h"
#include "modules/mobiles/services/adb_tools.h"
#include "modules/mobiles/services/phone_tools.h"

namespace mobiles {

namespace {

const QString kProtectFileError = QStringLiteral("Protect File Error, Please try again .");

// The lines of a text file as a line reader gives them: a final line end adds no empty
// line, and a carriage return before the line feed is not part of the line.
QStringList readLines(const QString& path, bool* ok) {
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly);
  if (!*ok) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  // "a\r\nb\n" splits into "a", "b" and "", and comes back as "a", "b"; an empty file gives no
  // lines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return lines;
}

bool writeWhole(const QString& path, const QString& text) {
  QSaveFile out(path);
  const QByteArray bytes = text.toUtf8();
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

}  // namespace

QString AdbAppsViewModel::exportProtectedApps(QString* error) {
  setLoading(true);
  QString path;
  // Refuses when the system knows no download folder, even though the file is written into the
  // tool folder.
  if (QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).isEmpty()) {
    if (error) *error = QStringLiteral("⚠️ Không tìm thấy Downloads directory");
  } else {
    // The tool folder may not exist yet on the first run: create it before writing.
    const QString candidate = PhoneTools::toolDir() + QStringLiteral("/protected_apps.txt");
    if (writeWhole(candidate, AdbTools::keepList().join(QLatin1Char('\n'))))
      path = candidate;
    else if (error)
      *error = kProtectFileError;
  }
  setLoading(false);
  return path;
}

NotifyFuture AdbAppsViewModel::timAppConLai() {
  QString error;
  const QString keepList = exportProtectedApps(&error);
  // Fails with the export's error as the message and the earlier logs left as they were.
  if (keepList.isEmpty()) return readyNotify(NotifyBack::fail(error, {}, logs));
  const QString script = AdbTools::prepareAdbFolder(AdbTools::appsFiles(), QStringLiteral("cmd_get_apps.sh"), &error);
  if (script.isEmpty()) {
    logs << QStringLiteral("⚠️ Lỗi ngoại lệ: ") + error;
    safeNotify();
    return readyNotify(NotifyBack::fail(QStringLiteral("error"), {}, logs));
  }
  // Logs are cleared only after both preparations succeed, so a failing preparation keeps the
  // previous run's lines.
  logs.clear();
  setLoading(true);
  const QStringList args = {script, PhoneTools::adb(), QDir::toNativeSeparators(keepList), QString(), QStringLiteral("0")};
  return ProcessRunner::stream(PhoneTools::shell(), args, {}, this,
                               AdbTools::logCapture(this, &logs, AdbTools::LogStyle::Trimmed))
      .then(this, [this, keepList](const ProcessResult& r) {
        if (!r.started) {
          logs << QStringLiteral("⚠️ Lỗi ngoại lệ: ") + r.error;
          setLoading(false);
          return NotifyBack::fail(QStringLiteral("error"), {}, logs);
        }
        // An empty line separates the script's output from the status lines below.
        logs << QString();
        safeNotify();
        const bool exitedWell = r.exitCode == 0;
        const bool listed = exitedWell && compareAndExportRemainingApps(keepList);
        if (exitedWell && !listed) logs << QStringLiteral("⚠️ Không có danh sách ứng dụng (apps.txt)");
        logs << (exitedWell ? QStringLiteral("✅ Hoàn tất ") : QStringLiteral("❌ Lỗi (exitCode: %1)").arg(r.exitCode));
        // isDone follows the exit code alone, so it is true even when apps.txt could not be read;
        // the result is ok only when the list was written.
        isDone = exitedWell;
        setLoading(false);
        return listed ? NotifyBack::ok(QStringLiteral("success"), logs)
                      : NotifyBack::fail(QStringLiteral("error"), {}, logs);
      });
}

bool AdbAppsViewModel::compareAndExportRemainingApps(const QString& keepListPath) {
  const QString dir = PhoneTools::toolDir();
  bool keepOk = false, appsOk = false;
  const QStringList keep = readLines(keepListPath, &keepOk);
  const QStringList apps = readLines(dir + QStringLiteral("/apps.txt"), &appsOk);
  if (!keepOk || !appsOk) return false;
  // A set difference that keeps the phone's order and any repeats in apps.txt; an unreadable file
  // returns false before anything is written.
  const QSet<QString> kept(keep.begin(), keep.end());
  QStringList remaining;
  for (const QString& app : apps)
    if (!kept.contains(app)) remaining << app;
  const QString listPath = dir + QStringLiteral("/app_con_lai.txt");
  if (!writeWhole(listPath, remaining.join(QLatin1Char('\n')))) return false;
  // Opening is a courtesy: a desktop without an opener still has the list written.
  ProcessRunner::startDetached(PhoneTools::opener(), {listPath});
  // The exported keep list is deleted only on success; any earlier return leaves it in the tool
  // folder.
  QFile::remove(keepListPath);
  return true;
}

}  // namespace mobiles
