#pragma once

#include <QObject>

#include "config/notify_back.h"
#include "modules/pos/guest/models/guest_model.h"

namespace guest {

// Saving the customer form. The stock module has its own AddViewModel, hence the
// module's namespace.
class AddViewModel : public QObject {
  Q_OBJECT

 public:
  explicit AddViewModel(QObject* parent = nullptr) : QObject(parent) {}

  bool isLoading = false;

  // "save_success" (also when a stored customer of the same tax code answered for a new
  // one), "save_error" when nothing got an id, or the error's text.
  NotifyBack saveData(const GuestModel& customer);

  void dispose() { disposed_ = true; }
  bool isDisposed() const { return disposed_; }

 Q_SIGNALS:
  void changed();

 protected:
  void safeNotify() {
    if (!disposed_) Q_EMIT changed();
  }

 private:
  bool disposed_ = false;
};

}  // namespace guest
