#pragma once

#include <QFuture>
#include <QPromise>
#include <QStringList>
#include <memory>

#include "config/view_model.h"

namespace mobiles {

// Runs one device action (block updates, recovery, reboot, Play Store on/off...) with the
// list-action script: up to five attempts, three seconds apart.
class AdbBlockUpdateViewModel : public ViewModel {
  Q_OBJECT
 public:
  static constexpr int kAttempts = 5;
  static constexpr int kPauseMs = 3000;

  explicit AdbBlockUpdateViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  QStringList logs;

  // The action's log.
  QFuture<QStringList> adbAction(const QString& key);
  // A fresh copy of the list-action script; empty with `error`.
  QString prepareBatFile(QString* error = nullptr);
  // Fills the tool folder; the path of adb, empty with `error`.
  QString prepareAdbFolder(QString* error = nullptr);

 private:
  using Promise = std::shared_ptr<QPromise<QStringList>>;
  void run(const Promise& promise, const QString& key);
  void attempt(const Promise& promise, const QString& script, const QString& key, int n);
  void finish(const Promise& promise);
};

}  // namespace mobiles
