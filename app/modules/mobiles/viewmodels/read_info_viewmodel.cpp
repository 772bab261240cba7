/*
 * Reads an Android phone's properties by running a fresh copy of the read-info script through the
 * shell and decoding its standard output as one JSON object. attempt retries up to kAttempts times
 * with a pause after each failure, and logs output, errors and exit code on every try. finish
 * resolves the promise with the object, or with an empty one, and clears loading. formatDeviceInfo
 * stands apart from the reading and turns a result into display texts with the helpers above it.
 */
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"

#include <QRegularExpression>

#include "config/process_runner.h"
#include "modules/mobiles/services/phone_tools.h"
#include "modules/mobiles/viewmodels/convert_product_type.h"

namespace mobiles {

namespace {

// A JSON text that decodes to an object, or the reason it does not.
Json decodeObject(const QString& text, QString* error) {
  try {
    Json value = Json::parse(text.toStdString());
    // An array, number or other non-object is refused with its type name; a parse failure arrives
    // through the exception instead.
    if (value.is_object()) return value;
    *error = QStringLiteral("not a JSON object (%1)").arg(QString::fromUtf8(value.type_name()));
  } catch (const Json::exception& e) {
    *error = QString::fromUtf8(e.what());
  }
  // Callers test is_object on the result rather than relying on error alone.
  return {};
}

QString valueText(const Json& value) {
  // Strings are unquoted, null becomes empty, and anything else keeps its JSON text, so 42 shows
  // as "42".
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return {};
  return QString::fromStdString(value.dump());
}

// "3809776 kB" -> "3.63 GB". A value without digits, or too long to be a size, is
// shown as it came.
QString memoryText(const QString& text) {
  static const QRegularExpression nonDigits(QStringLiteral("[^0-9]"));
  QString digits = text;
  digits.remove(nonDigits);
  bool ok = false;
  // Example: "3809776 kB" keeps the digits 3809776, which divided by 1024 twice is 3.633..., shown
  // as "3.63 GB"; no digits, or more than fit in 64 bits, leaves ok false.
  const qulonglong kb = digits.toULongLong(&ok);
  if (!ok) return text;
  return QString::number(double(kb) / 1024.0 / 1024.0, 'f', 2) + QStringLiteral(" GB");
}

}  // namespace

QString ReadInfoViewmodel::prepareBatFile(QString* error) {
  return PhoneTools::freshCopy(QStringLiteral("cmd_read_info.sh"), QStringLiteral("adb_bat_cmd_read_info.bat"), error);
}

QFuture<Json> ReadInfoViewmodel::getDeviceInfo() {
  auto promise = std::make_shared<QPromise<Json>>();
  promise->start();
  QFuture<Json> future = promise->future();
  setLoading(true);
  logs.clear();
  addLog(QStringLiteral("🔹 Bắt đầu đọc thông tin thiết bị..."));
  safeNotify();
  QString error;
  const QString script = prepareBatFile(&error);
  if (script.isEmpty()) {
    // A broken installation: say so in the log and answer as if no phone were there.
    addLog(QStringLiteral("⚠️ Lỗi ngoại lệ: ") + error);
    finish(promise, Json::object());
    return future;
  }
  attempt(promise, script, 1);
  return future;
}

void ReadInfoViewmodel::attempt(const Promise& promise, const QString& script, int n) {
  addLog(QStringLiteral("🔄 Chạy batch lần %1...").arg(n));
  safeNotify();
  ProcessRunner::run(PhoneTools::shell(), {script}, {{}, ProcessDecoding::StrictUtf8})
      .then(this, [this, promise, script, n](const ProcessResult& r) {
        if (!r.started) {
          addLog(QStringLiteral("⚠️ Lỗi ngoại lệ: ") + r.error);
          finish(promise, Json::object());
          return;
        }
        const QString out = r.out.trimmed();
        if (!out.isEmpty()) {
          addLog(QStringLiteral("📥 Output:"));
          // The raw lines are appended, blank ones included.
          logs << r.out.split(QLatin1Char('\n'));
        }
        if (!r.err.trimmed().isEmpty()) {
          addLog(QStringLiteral("⚠️ Error:"));
          logs << r.err.split(QLatin1Char('\n'));
        }
        addLog(r.exitCode != 0 ? QStringLiteral("❌ Batch lỗi (exitCode: %1)").arg(r.exitCode)
                               : QStringLiteral("✅ Batch chạy thành công"));
        safeNotify();
        // Only a clean exit with output is decoded; anything else falls through to the pause and a
        // retry.
        if (r.exitCode == 0 && !out.isEmpty()) {
          QString error;
          Json info = decodeObject(out, &error);
          if (info.is_object()) {
            finish(promise, std::move(info));
            return;
          }
          addLog(QStringLiteral("⚠️ Lỗi parse JSON: ") + error);
        }
        // The pause follows every failed attempt, the last one too.
        PhoneTools::wait(kPauseMs).then(this, [this, promise, script, n] {
          // The check comes after the pause, so five failed attempts spend five pauses, 15 s,
          // before the empty result.
          if (n >= kAttempts)
            finish(promise, Json::object());
          else
            attempt(promise, script, n + 1);
        });
      });
}

void ReadInfoViewmodel::finish(const Promise& promise, Json result) {
  setLoading(false);
  promise->addResult(std::move(result));
  promise->finish();
}

Json ReadInfoViewmodel::formatDeviceInfo(const Json& info) {
  Json shown = Json::object();
  if (!info.is_object()) return shown;
  for (auto it = info.begin(); it != info.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (key == QLatin1String("timestamp") || key == QLatin1String("status")) continue;
    QString text = valueText(it.value());
    if (key == QLatin1String("ram") || key == QLatin1String("rom"))
      text = memoryText(text);
    else if (key == QLatin1String("battery_health") && (text.isEmpty() || text == QLatin1String("=")))
      text = QStringLiteral("Unknown");
    else if (key == QLatin1String("ProductType"))
      text = convertProductType(text);
    // Every kept value is stored as text, numbers and booleans included.
    shown[it.key()] = text.toStdString();
  }
  return shown;
}

}  // namespace mobiles
