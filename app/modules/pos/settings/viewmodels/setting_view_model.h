#pragma once

#include <QList>

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/settings/models/setting_model.h"

namespace pos_settings {

// The list of POS settings.
class SettingViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  QList<SettingModel> settings;

  // Reads every entry, newest first. A failed read keeps the list as it was; the
  // failure is only written to the debug console (the list screen shows nothing).
  NotifyBack loadData();
};

}  // namespace pos_settings
