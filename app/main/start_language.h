#pragma once

#include <QString>

// The language the user interface starts in: the stored preference "language"; when
// there is none, `systemLanguage` when it is "en" or "vi", else "vi", stored from then on.
QString resolveStartLanguage(const QString& systemLanguage);
// The system's language code ("en" of "en_US").
QString systemLanguageCode();
