#pragma once

#include <QFuture>
#include <QStringList>

#include "config/view_model.h"
#include "modules/adbs/models/adb_model.h"

namespace adbs {

// Checks whether an Android phone is attached and authorised (`adb devices`).
class AdbViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit AdbViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  AdbModel model;
  // How the screen names the program it looks for.
  const QString adbPath = QStringLiteral("assets/adb/adb");

  // The text to show: the connected serials, the serials waiting for the user's
  // permission, no device, or the error.
  QFuture<QString> checkAdbConnected();

  struct Devices {
    QStringList connected;
    QStringList waiting;
  };
  // The device lines of `adb devices` (the first line is its heading).
  static Devices parseDevices(const QString& output);
  // The text and connection state for a listing.
  static QString describe(const Devices& devices);

 private:
  void updateModel(const AdbModel& next) {
    model = next;
    safeNotify();
  }
};

}  // namespace adbs
