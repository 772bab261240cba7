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

// The secret settings (`email_password_app`, `shop_api_screct`, `bill_api_secrect`) are
// never mirrored into the preferences, so `getSettingSync` does not know them: their
// value lives only in the secure store, under "setting_" + code, written when their
// group is saved in the settings screens or received from the shop's server. Readers of
// those codes (the POS login reads `shop_api_screct`, the e-mailed backup
// `email_password_app`) call this instead. Empty text when none is stored. Never log it.
QString getSecretSetting(const QString& code);
// The secure-store key of a secret setting.
QString secretSettingKey(const QString& code);
