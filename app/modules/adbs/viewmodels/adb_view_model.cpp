/*
 * Finds attached phones by running the bundled adb with "devices", parsing its listing and
 * returning the result as text. Meanwhile the connection state in model is updated and broadcast.
 * The state is set to loading first, and every path clears loading at the end, including a missing
 * binary and a failed start.
 */
#include "modules/adbs/viewmodels/adb_view_model.h"

#include <QFile>
#include <QRegularExpression>

#include "config/async.h"
#include "config/process_runner.h"
#include "modules/mobiles/services/phone_tools.h"

namespace adbs {

AdbViewModel::Devices AdbViewModel::parseDevices(const QString& output) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  Devices devices;
  const QStringList lines = output.trimmed().split(QLatin1Char('\n'));
  // Starts at 1 to skip the heading line. On empty output the list holds a single line, so nothing
  // is read.
  for (int i = 1; i < lines.size(); ++i) {
    const QString line = lines.at(i).trimmed();
    if (line.isEmpty()) continue;
    const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
    if (fields.size() < 2) continue;
    // Only "device" and "unauthorized" count; other states, such as "offline", are dropped.
    if (fields.at(1) == QLatin1String("device"))
      devices.connected << fields.at(0);
    else if (fields.at(1) == QLatin1String("unauthorized"))
      devices.waiting << fields.at(0);
  }
  return devices;
}

QString AdbViewModel::describe(const Devices& devices) {
  // A connected phone takes precedence, so waiting serials are shown only when none is connected.
  if (!devices.connected.isEmpty())
    return QStringLiteral("Thành công kết nối:\n") + devices.connected.join(QLatin1Char('\n'));
  if (!devices.waiting.isEmpty())
    return QStringLiteral("Có thiết bị nhưng cần xác nhận CHO PHÉP:\n") + devices.waiting.join(QLatin1Char('\n'));
  return QStringLiteral("Không có thiết bị nào kết nối.");
}

QFuture<QString> AdbViewModel::checkAdbConnected() {
  updateModel(model.copyWith(true));
  const QString adb = PhoneTools::legacyDir() + QStringLiteral("/adb");
  if (!QFile::exists(adb)) {
    updateModel(model.copyWith(false));
    return readyFuture(QStringLiteral("Không tìm thấy adb tại: ") + adbPath);
  }
  return ProcessRunner::run(adb, {QStringLiteral("devices")}).then(this, [this](const ProcessResult& r) {
    if (!r.started) {
      updateModel(AdbModel{false, false});
      return QStringLiteral("Lỗi khi chạy adb: ") + r.error;
    }
    const Devices devices = parseDevices(r.out);
    updateModel(AdbModel{!devices.connected.isEmpty(), false});
    return describe(devices);
  });
}

}  // namespace adbs
