/*
 * Loads the installation JSON file on first lookup into a process-wide map of texts, and reads it
 * again after setFilePath or reload. Each non-null member is stored as text, so numbers and
 * booleans come back as their written form. Values are trimmed on lookup, and empty ones read as
 * absent.
 */
#include "config/install_settings.h"

#include <QDebug>
#include <QFile>
#include <QMap>

#include "config/app_paths.h"
#include "config/json.h"

namespace {
struct State {
  QString path;
  QMap<QString, QString> values;
  bool loaded = false;
};
State& state() {
  static State s;
  return s;
}

void ensureLoaded() {
  State& s = state();
  if (s.loaded) return;
  // The flag is set before reading, so a missing or broken file is reported once and then treated
  // as empty until reload or setFilePath.
  s.loaded = true;
  s.values.clear();
  QFile file(InstallSettings::filePath());
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning().noquote() << "🟠 installation settings not found:" << file.fileName();
    return;
  }
  const Json doc = JsonUtil::parse(file.readAll());
  if (!doc.is_object()) {
    qWarning().noquote() << "❌ installation settings are not a JSON object:" << file.fileName();
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Null members are left out, so they read as absent just like missing ones.
    if (it->is_null()) continue;
    s.values.insert(JsonUtil::str(it.key()), JsonUtil::text(doc, it.key().c_str()));
  }
}
}  // namespace

namespace InstallSettings {

void setFilePath(const QString& path) {
  state().path = path;
  state().loaded = false;
}

QString filePath() {
  if (!state().path.isEmpty()) return state().path;
  return AppPaths::dataDir() + QStringLiteral("/installation.json");
}

void reload() {
  state().loaded = false;
  ensureLoaded();
}

std::optional<QString> value(const char* key) {
  ensureLoaded();
  // Trimming happens here, so a value made only of spaces also reads as absent.
  const QString v = state().values.value(QString::fromLatin1(key)).trimmed();
  if (v.isEmpty()) return std::nullopt;
  return v;
}

QString valueOr(const char* key, const QString& fallback) { return value(key).value_or(fallback); }

QString missingMessage(const char* key) {
  return QStringLiteral("Installation setting \"%1\" is not set (%2)").arg(QString::fromLatin1(key), filePath());
}

NotifyBack missing(const char* key) { return NotifyBack::fail(missingMessage(key)); }

}  // namespace InstallSettings
