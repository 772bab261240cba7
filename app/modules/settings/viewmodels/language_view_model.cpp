/*
 * Holds the fixed list of languages and reads and writes the chosen language and locale in the
 * preferences. Each setter updates its field and notifies listeners before the write, so the
 * screen redraws even when storing fails.
 */
#include "modules/settings/viewmodels/language_view_model.h"

#include "config/preferences.h"

namespace settings {

const QList<LanguageChoice>& LanguageViewModel::languages() {
  // Function-local static: it is built on the first call, and the returned reference stays valid
  // for the rest of the program.
  static const QList<LanguageChoice> list{
      {QStringLiteral("Việt Nam"), QStringLiteral("vi"), true, QStringLiteral("vi_VN")},
      {QStringLiteral("United States"), QStringLiteral("en"), true, QStringLiteral("en_US")},
      {QStringLiteral("China"), QStringLiteral("zh"), false, QStringLiteral("zh_CN")},
  };
  return list;
}

void LanguageViewModel::loadFromDisk() {
  Preferences& prefs = Preferences::instance();
  language = prefs.text(QStringLiteral("language"), QStringLiteral("en"));
  locale = prefs.text(QStringLiteral("locale"), QStringLiteral("en_US"));
  safeNotify();
}

bool LanguageViewModel::setLanguage(const QString& code) {
  language = code;
  safeNotify();
  return Preferences::instance().setValueChecked(QStringLiteral("language"), code);
}

bool LanguageViewModel::setLocale(const QString& localeCode) {
  locale = localeCode;
  safeNotify();
  return Preferences::instance().setValueChecked(QStringLiteral("locale"), localeCode);
}

}  // namespace settings
