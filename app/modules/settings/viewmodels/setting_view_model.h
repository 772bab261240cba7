#pragma once

#include "config/view_model.h"

namespace settings {

// The view model of the settings index; the index reads everything from the settings cache.
class SettingViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit SettingViewModel(QObject* parent = nullptr) : ViewModel(parent) {}
};

}  // namespace settings
