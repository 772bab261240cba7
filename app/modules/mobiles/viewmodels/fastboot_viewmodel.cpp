#include "modules/mobiles/viewmodels/fastboot_viewmodel.h"

#include <QDebug>
#include <QRegularExpression>

#include "config/process_runner.h"
#include "modules/mobiles/services/phone_tools.h"

namespace mobiles {

namespace {

// Every fastboot run is bounded: with no phone in bootloader mode (the phone still in
// Android, the cable out, a phone in another download mode) fastboot waits for one
// without end. A run stopped at the limit is a failed run, with what fastboot printed
// ("< waiting for any device >") as its output.
QFuture<ProcessResult> runFastboot(const QStringList& arguments) {
  ProcessOptions options;
  options.timeLimitMs = PhoneTools::fastbootTimeLimitMs();
  return ProcessRunner::run(PhoneTools::fastboot(), arguments, options);
}

}  // namespace

QFuture<Json> FastbootViewmodel::getDeviceInfo() {
  auto promise = std::make_shared<QPromise<Json>>();
  promise->start();
  QFuture<Json> future = promise->future();
  setLoading(true);
  logs.clear();
  logs << QStringLiteral("🔹 Bắt đầu đọc thông tin thiết bị...");
  safeNotify();
  attempt(promise, 1);
  return future;
}

void FastbootViewmodel::attempt(const Promise& promise, int n) {
  logs << QStringLiteral("🔄 Đang kiểm tra thiết bị (Lần %1)...").arg(n);
  safeNotify();
  runFastboot({QStringLiteral("getvar"), QStringLiteral("all")})
      .then(this, [this, promise, n](const ProcessResult& r) {
        if (!r.started) {
          logs << QStringLiteral("⚠️ Lỗi hệ thống: ") + r.error;
          finish(promise, Json::object());
          return;
        }
        // fastboot writes its variables on the error stream.
        const QString combined = (r.out + r.err).trimmed();
        if (!combined.isEmpty()) {
          logs << QStringLiteral("📥 Dữ liệu nhận được:");
          for (const QString& line : combined.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) logs << line;
        }
        if (r.ok() && combined.contains(QLatin1String("(bootloader)"))) {
          Json parsed = parseFastbootOutput(combined);
          qDebug().noquote() << "fastboot variables:" << QString::fromStdString(parsed.dump());
          if (!parsed.empty()) {
            logs << QStringLiteral("✅ Đã phân tích dữ liệu thành công");
            safeNotify();
            finish(promise, std::move(parsed));
            return;
          }
        } else {
          logs << QStringLiteral("❌ Không tìm thấy thiết bị ở chế độ Fastboot.");
        }
        safeNotify();
        if (n >= kAttempts) {
          finish(promise, Json::object());
          return;
        }
        PhoneTools::wait(kPauseMs).then(this, [this, promise, n] { attempt(promise, n + 1); });
      });
}

void FastbootViewmodel::finish(const Promise& promise, Json result) {
  setLoading(false);
  promise->addResult(std::move(result));
  promise->finish();
}

Json FastbootViewmodel::parseFastbootOutput(const QString& text) {
  // The name is lazy: "partition-size:userdata: 0x1000" is the name "partition-size"
  // with the value "userdata: 0x1000".
  static const QRegularExpression line(QStringLiteral("\\(bootloader\\)\\s+(.+?):\\s*(.*)"));
  Json vars = Json::object();
  for (const QString& l : text.split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch m = line.match(l);
    if (!m.hasMatch()) continue;
    vars[m.captured(1).trimmed().toStdString()] = m.captured(2).trimmed().toStdString();
  }
  return vars;
}

QFuture<QStringList> FastbootViewmodel::rebootRecovery() {
  setLoading(true);
  logs << QStringLiteral("🔄 Đang khởi động vào Recovery...");
  safeNotify();
  return runFastboot({QStringLiteral("reboot"), QStringLiteral("recovery")})
      .then(this, [this](const ProcessResult& r) {
        if (!r.started)
          logs << QStringLiteral("⚠️ Lỗi ngoại lệ: ") + r.error;
        else if (!r.ok())
          logs << QStringLiteral("❌ Lỗi: ") + r.err.trimmed();
        else
          logs << QStringLiteral("✅ Đang khởi động vào Recovery thành công!");
        setLoading(false);
        return logs;
      });
}

QFuture<QStringList> FastbootViewmodel::factoryReset() {
  setLoading(true);
  logs << QStringLiteral("⚠️ Đang tiến hành Factory Reset...");
  safeNotify();
  return runFastboot({QStringLiteral("-w")}).then(this, [this](const ProcessResult& r) {
    if (!r.started) {
      logs << QStringLiteral("⚠️ Lỗi ngoại lệ: ") + r.error;
    } else {
      const QString all = (r.out + r.err).trimmed();
      if (!all.isEmpty()) logs << all;
      const QString err = r.err.trimmed();
      if (!r.ok())
        logs << QStringLiteral("❌ Lỗi: ") + (err.isEmpty() ? QStringLiteral("Lỗi không xác định") : err);
      else
        logs << QStringLiteral("✅ Factory Reset thành công!");
    }
    setLoading(false);
    return logs;
  });
}

}  // namespace mobiles
