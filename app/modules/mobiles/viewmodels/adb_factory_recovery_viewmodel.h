#pragma once

#include <QStringList>

#include "config/view_model.h"

namespace mobiles {

// The phone tools page provides it beside the other tools; it holds an empty log and
// offers no operation yet.
class AdbFactoryRecoveryViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AdbFactoryRecoveryViewModel(QObject* parent = nullptr) : ViewModel(parent) {}
  QStringList logs;
};

}  // namespace mobiles
