/*
 * Reads an attached iPhone's properties one after another. getDeviceInfo locates ideviceinfo
 * through prepareTool. readKey then runs it once per name in keys(), stores each answer in a
 * shared object and starts the next run from the previous run's continuation. After the last name,
 * the object resolves the promise and loading is cleared.
 */
#include "modules/mobiles/viewmodels/iphone_viewmodel.h"

#include "config/async.h"
#include "config/process_runner.h"
#include "modules/mobiles/services/phone_tools.h"
#include "modules/mobiles/viewmodels/convert_product_type.h"

namespace mobiles {

const QStringList& IphoneViewmodel::keys() {
  static const QStringList k = {
      QStringLiteral("DeviceName"),         QStringLiteral("SerialNumber"),
      QStringLiteral("InternationalMobileEquipmentIdentity"), QStringLiteral("UniqueDeviceID"),
      QStringLiteral("ProductType"),        QStringLiteral("RegionInfo"),
      QStringLiteral("BuildVersion"),       QStringLiteral("BatteryCurrentCapacity"),
      QStringLiteral("BatteryIsCharging"),  QStringLiteral("TotalDataCapacity"),
      QStringLiteral("TotalDataAvailable"), QStringLiteral("DeviceColor"),
      QStringLiteral("HardwareModel"),      QStringLiteral("WiFiAddress"),
      QStringLiteral("BluetoothAddress"),   QStringLiteral("SIMStatus"),
  };
  return k;
}

const QStringList& IphoneViewmodel::dllFiles() {
  static const QStringList f = {
      QStringLiteral("libimobiledevice-1.0.dll"), QStringLiteral("libimobiledevice-glue-1.0.dll"),
      QStringLiteral("libplist++-2.0.dll"),       QStringLiteral("libplist-2.0.dll"),
      QStringLiteral("libusbmuxd-2.0.dll"),
  };
  return f;
}

// The error text is written only when a pointer is given; the path itself comes from PhoneTools.
QString IphoneViewmodel::prepareTool(QString* error) const {
  const QString tool = PhoneTools::ideviceinfo();
  if (tool.isEmpty() && error)
    *error = QStringLiteral("Không tìm thấy chương trình ideviceinfo (gói libimobiledevice-utils)");
  return tool;
}

QFuture<Json> IphoneViewmodel::getDeviceInfo() {
  setLoading(true);
  QString error;
  const QString tool = prepareTool(&error);
  if (tool.isEmpty()) {
    setLoading(false);
    // Without the reader the call ends at once: loading goes back off and the future already holds
    // the error object.
    return readyFuture(Json{{"error", error.toStdString()}});
  }
  auto promise = std::make_shared<QPromise<Json>>();
  promise->start();
  QFuture<Json> future = promise->future();
  readKey(promise, tool, std::make_shared<Json>(Json::object()), 0);
  return future;
}

void IphoneViewmodel::readKey(const Promise& promise, const QString& tool, std::shared_ptr<Json> info, int index) {
  // keys() holds 16 names, so a full reading is 16 runs, and index 16 ends it.
  if (index >= keys().size()) {
    setLoading(false);
    promise->addResult(*info);
    promise->finish();
    return;
  }
  const QString key = keys().at(index);
  ProcessRunner::run(tool, {QStringLiteral("-k"), key})
      .then(this, [this, promise, tool, info, index, key](const ProcessResult& r) {
        // The exit code is not looked at: without a phone the reader prints nothing and
        // the property is an empty text.
        QString value;
        // A run that fails to start does not stop the chain; that property becomes "Error: " plus
        // the reason, and the next one is read.
        if (!r.started)
          value = QStringLiteral("Error: ") + r.error;
        else
          value = key == QLatin1String("ProductType") ? convertProductType(r.out.trimmed()) : r.out.trimmed();
        (*info)[key.toStdString()] = value.toStdString();
        // Each step returns after scheduling its run, so the chain does not grow the call stack.
        readKey(promise, tool, info, index + 1);
      });
}

}  // namespace mobiles
