/*
 * Keeps process-wide overrides for where the phone tools find programs and scripts and how long
 * they may run, falling back to defaults while an entry is empty, and installs shipped script
 * files. Every getter reads the single Entries value, so a setter affects all later calls and
 * reset() clears every override at once. installAsset writes through QSaveFile and skips identical
 * copies; freshCopy uses it inside a new private temporary folder.
 */
#include "modules/mobiles/services/phone_tools.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "config/app_paths.h"

namespace {

struct Entries {
  QString adb, fastboot, ideviceinfo, opener, terminal, assetDir, legacyDir;
  PhoneTools::WaitFunction wait;
  // Kept apart from the string because an empty ideviceinfo is a real answer ("not installed"):
  // once set, even to empty, the PATH is not searched.
  bool ideviceinfoSet = false;
  int fastbootTimeLimitMs = PhoneTools::kFastbootTimeLimitMs;
  int fastbootLongTimeLimitMs = PhoneTools::kFastbootLongTimeLimitMs;
};

Entries& entries() {
  static Entries e;
  return e;
}

QString resolved(const QString& name) {
  const QString found = QStandardPaths::findExecutable(name);
  return found.isEmpty() ? name : found;
}

QFuture<void> timerWait(int ms) {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> future = promise->future();
  // The lambda holds a share of the promise, keeping it alive past this call until the timer
  // fires; the single shot needs a running event loop in this thread.
  QTimer::singleShot(ms, [promise] { promise->finish(); });
  return future;
}

}  // namespace

namespace PhoneTools {

QString shell() { return QStringLiteral("/bin/sh"); }

QString adb() { return entries().adb.isEmpty() ? resolved(QStringLiteral("adb")) : entries().adb; }
void setAdb(const QString& program) { entries().adb = program; }

QString fastboot() { return entries().fastboot.isEmpty() ? resolved(QStringLiteral("fastboot")) : entries().fastboot; }
void setFastboot(const QString& program) { entries().fastboot = program; }

int fastbootTimeLimitMs() { return entries().fastbootTimeLimitMs; }
// 0 or a negative value restores the default of 15000.
void setFastbootTimeLimitMs(int ms) { entries().fastbootTimeLimitMs = ms > 0 ? ms : kFastbootTimeLimitMs; }

int fastbootLongTimeLimitMs() { return entries().fastbootLongTimeLimitMs; }
void setFastbootLongTimeLimitMs(int ms) {
  entries().fastbootLongTimeLimitMs = ms > 0 ? ms : kFastbootLongTimeLimitMs;
}

QString ideviceinfo() {
  if (entries().ideviceinfoSet) return entries().ideviceinfo;
  return QStandardPaths::findExecutable(QStringLiteral("ideviceinfo"));
}
void setIdeviceinfo(const QString& program) {
  entries().ideviceinfo = program;
  entries().ideviceinfoSet = true;
}

QString opener() { return entries().opener.isEmpty() ? QStringLiteral("xdg-open") : entries().opener; }
void setOpener(const QString& program) { entries().opener = program; }

QString terminal() { return entries().terminal.isEmpty() ? QStringLiteral("x-terminal-emulator") : entries().terminal; }
void setTerminal(const QString& program) { entries().terminal = program; }

QString assetDir() { return entries().assetDir.isEmpty() ? AppPaths::asset(QStringLiteral("adb")) : entries().assetDir; }
void setAssetDir(const QString& dir) { entries().assetDir = dir; }

QString toolDir() {
  const QString dir = AppPaths::tempDir() + QStringLiteral("/adb");
  QDir().mkpath(dir);
  // mkpath runs on every call and its result is not checked; an existing folder is left as it is.
  return dir;
}

QString legacyDir() { return entries().legacyDir.isEmpty() ? AppPaths::asset(QStringLiteral("adb")) : entries().legacyDir; }
void setLegacyDir(const QString& dir) { entries().legacyDir = dir; }

QFuture<void> wait(int ms) { return entries().wait ? entries().wait(ms) : timerWait(ms); }
void setWait(WaitFunction wait) { entries().wait = std::move(wait); }

void reset() { entries() = Entries{}; }

bool installAsset(const QString& name, const QString& dir, QString* error) {
  QFile asset(assetDir() + QLatin1Char('/') + name);
  if (!asset.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("%1: %2").arg(asset.fileName(), asset.errorString());
    return false;
  }
  const QByteArray bytes = asset.readAll();
  const QString target = dir + QLatin1Char('/') + name;
  QFile existing(target);
  // Sizes are compared first so a differing copy is never read; a missing target has size 0, which
  // for an empty asset passes here, then fails to open and falls through to writing.
  if (existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
  // Closed before QSaveFile replaces the file.
  existing.close();
  QDir().mkpath(dir);
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    if (error) *error = QStringLiteral("%1: %2").arg(target, out.errorString());
    return false;
  }
  return true;
}

QString freshCopy(const QString& name, const QString& prefix, QString* error) {
  QTemporaryDir dir(AppPaths::tempDir() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
  if (!dir.isValid()) {
    if (error) *error = dir.errorString();
    return {};
  }
  // On a failed install the folder is still removed when `dir` goes out of scope, because
  // auto-removal is switched off only below.
  if (!installAsset(name, dir.path(), error)) return {};
  // The copies stay: a script may still be running when the caller is done.
  dir.setAutoRemove(false);
  return dir.path() + QLatin1Char('/') + name;
}

}  // namespace PhoneTools
