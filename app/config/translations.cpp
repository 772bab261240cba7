/*
 * Loads one flat JSON string map per language lazily and looks a key up in the current map, then
 * the fallback map, then returns the key itself. setLanguage drops the cached maps and reloads
 * them at once before announcing the change.
 */
#include "config/translations.h"

#include <QFile>

#include "config/app_paths.h"
#include "config/json.h"

namespace {
QVariantMap loadLanguage(const QString& language) {
  QFile file(AppPaths::asset(QStringLiteral("langs/%1.json").arg(language)));
  // A missing or unreadable file gives an empty map, so every lookup falls through to the next
  // step.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const Json doc = JsonUtil::parse(file.readAll());
  QVariantMap map;
  if (doc.is_object())
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it->is_string()) map.insert(JsonUtil::str(it.key()), JsonUtil::str(it->get<std::string>()));
  return map;
}
}  // namespace

Translations& Translations::instance() {
  static Translations t;
  return t;
}

void Translations::setLanguage(const QString& language) {
  language_ = supportedLanguages().contains(language) ? language : fallbackLanguage();
  loaded_ = false;
  ensureLoaded();
  Q_EMIT languageChanged(language_);
}

void Translations::ensureLoaded() const {
  if (loaded_) return;
  current_ = loadLanguage(language_);
  // When the current language is the fallback, the same map is reused rather than read from its
  // file twice.
  fallback_ = language_ == fallbackLanguage() ? current_ : loadLanguage(fallbackLanguage());
  loaded_ = true;
}

bool Translations::hasKey(const QString& key) const {
  ensureLoaded();
  return current_.contains(key);
}

QString Translations::text(const QString& key) const {
  ensureLoaded();
  auto it = current_.constFind(key);
  if (it != current_.constEnd()) return it->toString();
  it = fallback_.constFind(key);
  if (it != fallback_.constEnd()) return it->toString();
  return key;
}

QString Translations::text(const QString& key, const QVariantMap& args) const {
  QString result = text(key);
  for (auto it = args.begin(); it != args.end(); ++it)
    result.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value().toString());
  return result;
}
