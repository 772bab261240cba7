#pragma once

#include <QList>
#include <QString>

#include "config/view_model.h"

namespace settings {

// A language the language screen offers.
struct LanguageChoice {
  QString country;  // shown
  QString code;     // language code
  bool enabled;     // offered as a language (every entry is offered as a locale)
  QString localeCode;
};

// The user's language and locale, kept in the preferences "language" and "locale". The
// running application keeps its language; the new one is used from the next start.
class LanguageViewModel : public ViewModel {
  Q_OBJECT
 public:
  LanguageViewModel(QString language, QString locale, QObject* parent = nullptr)
      : ViewModel(parent), language(std::move(language)), locale(std::move(locale)) {}

  static const QList<LanguageChoice>& languages();

  QString language;
  QString locale;

  // Reads the stored language ("en" when none) and locale ("en_US" when none).
  void loadFromDisk();
  // Set the value and store it; false when the preference could not be written.
  bool setLanguage(const QString& code);
  bool setLocale(const QString& localeCode);
};

}  // namespace settings
