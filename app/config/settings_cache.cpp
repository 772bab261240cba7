/*
 * Holds the settings as a hash from code to text, built from the Preferences keys that start with
 * "setting_", with that prefix cut off. Getters read this hash only and never the preferences.
 * Before `loadSettingsCache` runs, or after `resetSettingsCache`, every getter gives its default.
 * Secret settings bypass the hash and are read from SecureStore under the same prefixed key.
 */
#include "config/settings_cache.h"

#include <QDebug>
#include <QHash>
#include <optional>

#include "config/preferences.h"
#include "config/secure_store.h"

namespace {
// The optional tells "never loaded" apart from a load that found no settings; both give defaults,
// but only the first is reset by `resetSettingsCache`.
std::optional<QHash<QString, QString>>& cache() {
  static std::optional<QHash<QString, QString>> c;
  return c;
}
const QString kPrefix = QStringLiteral("setting_");
}  // namespace

void loadSettingsCache() {
  Preferences& prefs = Preferences::instance();
  prefs.sync();
  QHash<QString, QString> fresh;
  for (const QString& key : prefs.keys()) {
    if (!key.startsWith(kPrefix)) continue;
    const QVariant value = prefs.value(key);
    // Invalid and null values pass, as do text and bytes. A number or bool stored under a
    // "setting_" key stops the loop.
    if (value.isValid() && !value.isNull() && value.typeId() != QMetaType::QString &&
        value.typeId() != QMetaType::QByteArray) {
      qWarning().noquote() << "❌ loadSettingsCache: the value of" << key << "is not text";
      // `break`, not `continue`: the later keys are skipped, and the partial hash still replaces
      // the cache below.
      break;
    }
    // A null stored value is cached as empty text (not null), so that readers give ""
    // for it rather than their default, exactly as for a value stored empty.
    QString text = value.isNull() ? QString() : value.toString();
    if (text.isNull()) text = QLatin1String("");
    fresh.insert(key.mid(kPrefix.size()), text);
  }
  // The whole cache is swapped at once, so entries removed from the preferences disappear as well.
  cache() = std::move(fresh);
}

void resetSettingsCache() { cache().reset(); }

QString getSettingSync(const QString& code, const QString& defaultValue) {
  if (!cache()) return defaultValue;
  auto it = cache()->constFind(code);
  if (it == cache()->constEnd()) return defaultValue;
  return *it;
}

bool getBoolSetting(const QString& code) {
  const QString value = getSettingSync(code);
  if (value.isEmpty()) return false;
  // Example: "1", "true" and "TRUE" give true; "0", "yes" and "on" give false.
  if (value == QStringLiteral("1")) return true;
  return value.toLower() == QStringLiteral("true");
}

QString getCurrencySync() { return getSettingSync(QStringLiteral("currency"), QStringLiteral("₫")); }

int getDecimalSetting() {
  bool ok = false;
  // Example: " 2 " gives 2 after trimming; "2.5" or "abc" makes `toInt` fail, giving 0.
  const int value = getSettingSync(QStringLiteral("format_number_decimal"), QStringLiteral("0")).trimmed().toInt(&ok);
  return ok ? value : 0;
}

double getFontSizeScale() {
  const QString size = getSettingSync(QStringLiteral("font_size"));
  if (size == QStringLiteral("small")) return 0.8;
  if (size == QStringLiteral("medium")) return 1.0;
  if (size == QStringLiteral("larger")) return 1.2;
  if (size == QStringLiteral("big_larger")) return 1.4;
  // Any other text, including an absent setting, gives the medium scale.
  return 1.0;
}

QString secretSettingKey(const QString& code) { return kPrefix + code; }

QString getSecretSetting(const QString& code) { return SecureStore::instance().readText(secretSettingKey(code)); }
