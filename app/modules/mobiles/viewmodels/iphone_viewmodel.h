#pragma once

#include <QFuture>

#include "config/json.h"
#include "config/view_model.h"

namespace mobiles {

// Reads the properties of an attached iPhone.
// Until the phone tools land this answers an empty object at once.
class IphoneViewmodel : public ViewModel {
  Q_OBJECT
 public:
  explicit IphoneViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}
  // Property name -> text, in the fixed key order of the reader.
  QFuture<Json> getDeviceInfo();
};

}  // namespace mobiles
