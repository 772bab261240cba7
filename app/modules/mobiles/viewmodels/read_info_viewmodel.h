#pragma once

#include <QFuture>

#include "config/json.h"
#include "config/view_model.h"

namespace mobiles {

// Reads the properties of an Android phone attached over USB.
// Until the phone tools land this answers an empty object at once.
class ReadInfoViewmodel : public ViewModel {
  Q_OBJECT
 public:
  explicit ReadInfoViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}
  // Property name -> value, in the order the phone reported them; empty when no phone
  // answered.
  QFuture<Json> getDeviceInfo();
};

}  // namespace mobiles
