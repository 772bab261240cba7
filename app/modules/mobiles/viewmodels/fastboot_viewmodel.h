#pragma once

#include <QFuture>
#include <QPromise>
#include <QStringList>
#include <functional>
#include <memory>

#include "config/json.h"
#include "config/view_model.h"

struct ProcessResult;

namespace mobiles {

// A phone in bootloader mode, through `fastboot`: its variables (three attempts, two
// seconds apart), a restart into recovery and a wipe of the user data. Each tool first
// asks `fastboot devices`, which answers at once, as often and as far apart as the
// reading tries, so "no phone" is told within seconds without waiting on a command that
// would wait for one, and a phone still coming up is found. A `devices` stopped at its
// limit ends the look with "no phone" at once. The look and the reading end at
// `PhoneTools::fastbootTimeLimitMs()` at the latest; the restart and the wipe, which
// run only with a phone there, at `PhoneTools::fastbootLongTimeLimitMs()`.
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
  // Runs `onPhone` when `fastboot devices` lists a phone, on any of kAttempts looks
  // kPauseMs apart; otherwise logs why not (the start error after `startErrorPrefix`, at
  // once; no phone found, at once when a look was stopped at its limit) and runs `onNone`.
  void whenPhoneListed(const QString& startErrorPrefix, std::function<void()> onPhone, std::function<void()> onNone);
  struct Probe {
    QString startErrorPrefix;
    std::function<void()> onPhone;
    std::function<void()> onNone;
  };
  void probe(const std::shared_ptr<const Probe>& look, int n);
  // A bootloader command that changes the phone: logs `startLine`, runs `arguments`
  // when a phone is there and lets `verdict` log the outcome of a run that started.
  QFuture<QStringList> runCommand(const QString& startLine, const QStringList& arguments,
                                  std::function<void(const ProcessResult&)> verdict);
};

}  // namespace mobiles
