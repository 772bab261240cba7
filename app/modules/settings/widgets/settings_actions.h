#pragma once

#include "modules/settings/widgets/setting_tile.h"

namespace settings {

// The "reset" tile of the settings index: it opens a sheet that resets the first-run
// flags, wipes every preference, or restarts the application in place. Neither reset
// touches the database or the secure store.
class SettingsActions : public SettingTile {
  Q_OBJECT
 public:
  explicit SettingsActions(QWidget* parent = nullptr);

  void openSheet();
  // Removes the first-run screen's flags ("setup_done", "messaging", "forum", "sales");
  // the setting `setup_done` stays.
  static void resetAllSettings();
  // Clears every preference of the application.
  static void wipeAllSettings();
};

}  // namespace settings
