/*
 * Keeps one QSettings INI store for the whole program. store() opens it lazily and reopens it
 * whenever setFilePath has bumped a generation counter since the last opening, or after
 * setValueChecked has dropped it. Every write method syncs straight after writing.
 */
#include "config/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "config/app_paths.h"

namespace {
QString& pathOverride() {
  static QString path;
  return path;
}
int& generation() {
  static int g = 0;
  return g;
}
}  // namespace

Preferences& Preferences::instance() {
  static Preferences prefs;
  return prefs;
}

Preferences::Preferences() = default;

void Preferences::setFilePath(const QString& path) {
  pathOverride() = path;
  ++generation();
}

QSettings& Preferences::store() const {
  // A function static shared by all calls. Because setFilePath changes generation(), the next
  // store() call sees a mismatch and opens the new file.
  static int openedGeneration = -1;
  if (!settings_ || openedGeneration != generation()) {
    QString path = pathOverride();
    if (path.isEmpty())
      path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.ini");
    // Called at every (re)opening, before QSettings opens the file.
    AppPaths::makePrivate(QFileInfo(path).absolutePath(), path);
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    openedGeneration = generation();
  }
  return *settings_;
}

bool Preferences::contains(const QString& key) const { return store().contains(key); }
QVariant Preferences::value(const QString& key, const QVariant& fallback) const { return store().value(key, fallback); }
QString Preferences::text(const QString& key, const QString& fallback) const {
  const QVariant v = store().value(key);
  // An absent key gives the fallback, while a stored empty text stays empty.
  return v.isValid() ? v.toString() : fallback;
}
void Preferences::setValue(const QString& key, const QVariant& value) { store().setValue(key, value); store().sync(); }
bool Preferences::setValueChecked(const QString& key, const QVariant& value) {
  QSettings& settings = store();
  settings.setValue(key, value);
  settings.sync();
  if (settings.status() == QSettings::NoError) return true;
  // QSettings keeps its first error for good and would still show the value that did not
  // reach the file: the next access reopens the file as it is on disk.
  settings_.reset();
  return false;
}
void Preferences::remove(const QString& key) { store().remove(key); store().sync(); }
QStringList Preferences::keys() const { return store().allKeys(); }
void Preferences::clear() { store().clear(); store().sync(); }
void Preferences::sync() { store().sync(); }
