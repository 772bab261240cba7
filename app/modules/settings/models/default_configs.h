#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The catalogue of the application settings that the user edits, group by group, in the
// settings screens. Every subsystem reads these codes through the settings cache; a
// default reaches the cache only once its group has been saved.
namespace settings {

// One value of an "option" entry with its descriptive text (kept with the catalogue only).
struct SettingOption {
  QString value;
  QString text;
};

struct SettingEntry {
  // The translation key of the label ("<name>_description": the help text) and the key by
  // which stored rows are matched to entries; equal to the code but for four entries.
  QString name;
  QString code;
  QString value;  // the default, always text
  QString type;   // "string", "number", "bool", "option" or "option_dynamic"
  QString description;
  QString groupName;  // "pos", "pos_online", "general", "initial" or "email"
  QList<SettingOption> options;  // only for the two "option" entries
  // Kept only in the secure store: never in the preferences, the table or the upload.
  bool secret = false;
};

// The fifty entries in their fixed order. The default of `shop_api_domain` is the
// installation's POS server address, read on each call ("" when it is not set).
QList<SettingEntry> defaultConfigs();
// The catalogue entry of a code (with the same defaults as `defaultConfigs`), or none.
std::optional<SettingEntry> findDefaultConfig(const QString& code);
bool isSecretSetting(const QString& code);

// The label key of each allowed value of the option entries, in the order the edit
// dialog offers them. "final" is labelled like "off" and offered after the catalogue's
// three values.
struct OptionLabel {
  QString value;
  QString labelKey;
};
const QMap<QString, QList<OptionLabel>>& settingOptionLabels();
// The label key of a value, or an empty text when the table has none.
QString optionLabelKey(const QString& code, const QString& value);

}  // namespace settings
