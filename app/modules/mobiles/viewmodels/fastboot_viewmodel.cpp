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
QFuture<ProcessResult> runFastboot(const QStringList& arguments, int timeLimitMs) {
  ProcessOptions options;
  options.timeLimitMs = timeLimitMs;
  return ProcessRunner::run(PhoneTools::fastboot(), arguments, options);
}

// `fastboot devices` prints one line per phone ("serial<TAB>fastboot") and nothing
// without one. Any line counts as a phone: a stricter reader would take a form it does
// not know for "no phone" and lock the shop out of every tool, where a phone wrongly
// seen only costs one bounded run.
bool listsAPhone(const ProcessResult& r) { return r.ok() && !r.out.trimmed().isEmpty(); }

const QString kNoPhone = QStringLiteral("❌ Không tìm thấy thiết bị ở chế độ Fastboot.");
const QString kCommandStartError = QStringLiteral("⚠️ Lỗi ngoại lệ: ");

}  // namespace

QFuture<Json> FastbootViewmodel::getDeviceInfo() {
  auto promise = std::make_shared<QPromise<Json>>();
  promise->start();
  QFuture<Json> future = promise->future();
  setLoading(true);
  logs.clear();
  logs << QStringLiteral("🔹 Bắt đầu đọc thông tin thiết bị...");
  safeNotify();
  // The retries are for a phone that is there but answers badly; without one, each
  // attempt would only wait out its limit.
  whenPhoneListed(
      QStringLiteral("⚠️ Lỗi hệ thống: "), [this, promise] { attempt(promise, 1); },
      [this, promise] { finish(promise, Json::object()); });
  return future;
}

void FastbootViewmodel::whenPhoneListed(const QString& startErrorPrefix, std::function<void()> onPhone,
                                        std::function<void()> onNone) {
  probe(std::make_shared<const Probe>(Probe{startErrorPrefix, std::move(onPhone), std::move(onNone)}), 1);
}

void FastbootViewmodel::probe(const std::shared_ptr<const Probe>& look, int n) {
  if (n > 1) {
    logs << QStringLiteral("🔄 Đang tìm thiết bị ở chế độ Fastboot (Lần %1)...").arg(n);
    safeNotify();
  }
  runFastboot({QStringLiteral("devices")}, PhoneTools::fastbootTimeLimitMs()).then(this, [this, look, n](const ProcessResult& r) {
    if (listsAPhone(r)) {
      look->onPhone();
      return;
    }
    // A phone still coming up in its bootloader is listed a moment later: the look is
    // tried as often as the reading is. A fastboot that does not start stays so, and one
    // whose `devices` hung (a stuck USB stack or server) would hang again: each further
    // look would only add a whole time limit of silence.
    if (r.started && !r.timedOut && n < kAttempts) {
      PhoneTools::wait(kPauseMs).then(this, [this, look, n] { probe(look, n + 1); });
      return;
    }
    logs << (r.started ? kNoPhone : look->startErrorPrefix + r.error);
    safeNotify();
    look->onNone();
  });
}

void FastbootViewmodel::attempt(const Promise& promise, int n) {
  logs << QStringLiteral("🔄 Đang kiểm tra thiết bị (Lần %1)...").arg(n);
  safeNotify();
  runFastboot({QStringLiteral("getvar"), QStringLiteral("all")}, PhoneTools::fastbootTimeLimitMs())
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
  return runCommand(QStringLiteral("🔄 Đang khởi động vào Recovery..."),
                    {QStringLiteral("reboot"), QStringLiteral("recovery")}, [this](const ProcessResult& r) {
                      if (!r.ok())
                        logs << QStringLiteral("❌ Lỗi: ") + r.err.trimmed();
                      else
                        logs << QStringLiteral("✅ Đang khởi động vào Recovery thành công!");
                    });
}

QFuture<QStringList> FastbootViewmodel::factoryReset() {
  return runCommand(QStringLiteral("⚠️ Đang tiến hành Factory Reset..."), {QStringLiteral("-w")},
                    [this](const ProcessResult& r) {
                      const QString all = (r.out + r.err).trimmed();
                      if (!all.isEmpty()) logs << all;
                      const QString err = r.err.trimmed();
                      if (!r.ok())
                        logs << QStringLiteral("❌ Lỗi: ") +
                                    (err.isEmpty() ? QStringLiteral("Lỗi không xác định") : err);
                      else
                        logs << QStringLiteral("✅ Factory Reset thành công!");
                    });
}

QFuture<QStringList> FastbootViewmodel::runCommand(const QString& startLine, const QStringList& arguments,
                                                   std::function<void(const ProcessResult&)> verdict) {
  auto promise = std::make_shared<QPromise<QStringList>>();
  promise->start();
  QFuture<QStringList> future = promise->future();
  setLoading(true);
  logs << startLine;
  safeNotify();
  const auto done = [this, promise] {
    setLoading(false);
    promise->addResult(logs);
    promise->finish();
  };
  whenPhoneListed(
      kCommandStartError,
      [this, arguments, verdict = std::move(verdict), done] {
        // With the phone seen, the command gets the long limit: a slow phone's wipe is
        // left to finish, never stopped half-way.
        runFastboot(arguments, PhoneTools::fastbootLongTimeLimitMs())
            .then(this, [this, verdict, done](const ProcessResult& r) {
              if (!r.started)
                logs << kCommandStartError + r.error;
              else
                verdict(r);
              done();
            });
      },
      done);
  return future;
}

}  // namespace mobiles
