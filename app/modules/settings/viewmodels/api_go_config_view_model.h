#pragma once

#include <QFuture>

#include "config/json.h"
#include "config/view_model.h"

namespace settings {

// The upload of a saved settings group to the POS back-end ("/api/config/store");
// created fresh for each upload.
class ApiGoConfigViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit ApiGoConfigViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Sends the array of entries. True only for status 200 with a JSON body; without a
  // stored POS token nothing is sent and the result is false.
  QFuture<bool> apiGoSave(const Json& items);
};

}  // namespace settings
