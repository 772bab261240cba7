/*
 * A stored preference always wins. Otherwise the system code is kept only when it is one of the
 * two supported languages, and the choice is written back, so later starts no longer depend on the
 * system setting.
 */
#include "main/start_language.h"

#include <QLocale>

#include "config/preferences.h"

QString resolveStartLanguage(const QString& systemLanguage) {
  const QString key = QStringLiteral("language");
  if (Preferences::instance().contains(key)) return Preferences::instance().text(key);
  const QString language =
      systemLanguage == QLatin1String("en") || systemLanguage == QLatin1String("vi") ? systemLanguage : QStringLiteral("vi");
  Preferences::instance().setValue(key, language);
  return language;
}

QString systemLanguageCode() { return QLocale::system().name().section(QLatin1Char('_'), 0, 0); }
