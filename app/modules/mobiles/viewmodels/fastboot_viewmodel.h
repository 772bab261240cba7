#pragma once

#include <QFuture>
#include <QPromise>
#include <QStringList>
#include <memory>

#include "config/json.h"
#include "config/view_model.h"

namespace mobiles {

// A phone in bootloader mode, through `fastboot`: its variables (three attempts, two
// seconds apart), a restart into recovery and a wipe of the user data. Each run ends
// at `PhoneTools::fastbootTimeLimitMs()` at the latest, as a run without a phone.
class FastbootViewmodel : public ViewModel {
  Q_OBJECT
 public:
  static constexpr int kAttempts = 3;
  static constexpr int kPauseMs = 2000;

  explicit FastbootViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}

  QStringList logs;

  // Variable name -> value in the order first seen; empty when no phone answered.
  QFuture<Json> getDeviceInfo();
  // The "(bootloader) name: value" lines of a text; a repeated name keeps its first
  // position and takes the later value.
  static Json parseFastbootOutput(const QString& text);
  // Both append to `logs` and give it back.
  QFuture<QStringList> rebootRecovery();
  QFuture<QStringList> factoryReset();

 private:
  using Promise = std::shared_ptr<QPromise<Json>>;
  void attempt(const Promise& promise, int n);
  void finish(const Promise& promise, Json result);
};

}  // namespace mobiles
