/*
 * Resolves the application's folders: the bundle's data folder, the per-user application-support
 * folder and a private temporary folder, each held in a function-local static that its setter
 * overrides. When the override is empty, a getter falls back to a default. The support and
 * temporary getters create their folder and make it owner-only on every call. makePrivate gives a
 * folder that mode and a file owner read and write.
 */
#include "config/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString& dataDirRef() {
  static QString dir;
  return dir;
}

QString& appSupportDirRef() {
  static QString dir;
  return dir;
}

QString& tempDirRef() {
  static QString dir;
  return dir;
}

QString ensureDir(const QString& path, bool privateDir) {
  QDir().mkpath(path);
  if (privateDir)
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}
}  // namespace

namespace AppPaths {

void setDataDir(const QString& dir) { dataDirRef() = QDir(dir).absolutePath(); }

QString dataDir() {
  // Filled once on first use and kept: an executable in /opt/shop/bin gives /opt/shop/bin/data.
  if (dataDirRef().isEmpty())
    dataDirRef() = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
  return dataDirRef();
}

QString asset(const QString& relative) { return dataDir() + QStringLiteral("/assets/") + relative; }

void setAppSupportDir(const QString& dir) { appSupportDirRef() = dir.isEmpty() ? QString() : QDir(dir).absolutePath(); }

QString appSupportDir() {
  if (!appSupportDirRef().isEmpty()) return ensureDir(appSupportDirRef(), true);
  return ensureDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), true);
}

bool makePrivate(const QString& folder, const QString& file) {
  ensureDir(folder, true);
  if (file.isEmpty()) return true;
  constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QFile f(file);
  // NewOnly creates the file with the owner-only mode in one step. If another process made it
  // meanwhile, the open fails but exists() still reports success.
  if (!f.exists()) return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) || f.exists();
  f.setPermissions(ownerOnly);
  return true;
}

void setTempDir(const QString& dir) { tempDirRef() = dir.isEmpty() ? QString() : QDir(dir).absolutePath(); }

QString tempDir() {
  if (!tempDirRef().isEmpty()) return ensureDir(tempDirRef(), true);
  // Below the per-user cache folder rather than /tmp: nobody else can list or replace
  // what we hand to helper programs.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  return ensureDir(base + QStringLiteral("/tmp"), true);
}

}  // namespace AppPaths
