#pragma once

#include <QString>

// The in-memory copy of the application settings ("setting_" preferences), read
// synchronously by every screen and model. `loadSettingsCache` replaces it as a whole.

// Rebuilds the cache from the preferences. A stored value that is not text stops the
// loading with a debug line; the entries read before it stay.
void loadSettingsCache();
// Forgets the cache, as before the first load (tests).
void resetSettingsCache();

// The cached value; `defaultValue` when there is no cache yet or no entry for the code.
// An entry stored as empty text gives empty text.
QString getSettingSync(const QString& code, const QString& defaultValue = QString());
// True only for "1" and for "true" in any case.
bool getBoolSetting(const QString& code);
// The setting "currency", "₫" when absent.
QString getCurrencySync();
// The setting "format_number_decimal" as a whole number, 0 when it is not one.
int getDecimalSetting();
// The setting "font_size" as a scale factor.
double getFontSizeScale();
