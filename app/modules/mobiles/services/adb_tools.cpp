/*
 * Shared helpers for the Android tool view models: fixed script sets, folder preparation through
 * PhoneTools, a keep list built from a shipped file plus a setting, and conversion of process
 * output pieces into log lines through a guarded handler that feeds a view model's log.
 */
#include "modules/mobiles/services/adb_tools.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>

#include "config/install_settings.h"
#include "config/view_model.h"
#include "modules/mobiles/services/phone_tools.h"

namespace mobiles::AdbTools {

const QStringList& appsFiles() {
  static const QStringList f = {QStringLiteral("cmd_get_apps.sh")};
  return f;
}
const QStringList& actionFiles() {
  // Built once on first use from appsFiles, so every set carries the app search script first.
  static const QStringList f = appsFiles() + QStringList{QStringLiteral("cmd_list_action.sh")};
  return f;
}
const QStringList& deleteFiles() {
  static const QStringList f =
      appsFiles() + QStringList{QStringLiteral("cmd_delete_apps.sh"), QStringLiteral("cmd_list_action.sh")};
  return f;
}

QString prepareAdbFolder(const QStringList& files, const QString& name, QString* error) {
  const QString dir = PhoneTools::toolDir();
  // Stops at the first file that fails, leaving `error` as installAsset set it; the returned path
  // is not checked for `name` existing.
  for (const QString& file : files)
    if (!PhoneTools::installAsset(file, dir, error)) return {};
  return dir + QLatin1Char('/') + name;
}

QStringList keepList() {
  QStringList names;
  QFile shipped(PhoneTools::assetDir() + QStringLiteral("/keep_list.txt"));
  // An unreadable shipped list is skipped silently, leaving only the setting's names; shipped
  // lines are trimmed but not de-duplicated.
  if (shipped.open(QIODevice::ReadOnly))
    for (const QString& line : QString::fromUtf8(shipped.readAll()).split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) names << line.trimmed();
  static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
  // A setting of "a, b\nc" adds a, b and c, each only if not already listed.
  const QString own = InstallSettings::valueOr(InstallSettings::kPhoneToolsKeepApps, {});
  for (const QString& name : own.split(separators, Qt::SkipEmptyParts))
    if (!names.contains(name)) names << name;
  return names;
}

QStringList logLines(ProcessChannel channel, const QString& piece, LogStyle style) {
  static const QRegularExpression crlf(QStringLiteral("\\r?\\n"));
  const bool err = channel == ProcessChannel::Err;
  QStringList lines;
  // With AsTheyCame a CR LF piece keeps its CR at each line end. An Err piece "ok\r\n\r\nx" in
  // Trimmed style gives "⚠️ ok" and "⚠️ x".
  const QStringList parts = style == LogStyle::AsTheyCame ? piece.split(QLatin1Char('\n')) : piece.split(crlf);
  for (const QString& part : parts) {
    if (part.trimmed().isEmpty()) continue;
    switch (style) {
      case LogStyle::Trimmed:
        lines << (err ? QStringLiteral("⚠️ ") : QString()) + part.trimmed();
        break;
      case LogStyle::Labelled:
        lines << (err ? QStringLiteral("STDERR: ") : QStringLiteral("STDOUT: ")) + part.trimmed();
        break;
      case LogStyle::AsTheyCame:
        lines << (err ? QStringLiteral("⚠️ ") : QString()) + part;
        break;
    }
  }
  return lines;
}

ProcessRunner::PieceHandler logCapture(ViewModel* viewModel, QStringList* logs, LogStyle style) {
  QPointer<ViewModel> vm(viewModel);
  return [vm, logs, style](ProcessChannel channel, const QString& piece) {
    // QPointer turns a deleted view model into null; `logs` is a raw pointer and must outlive the
    // handler.
    if (!vm || vm->isDisposed()) return;
    *logs << logLines(channel, piece, style);
    vm->safeNotify();
  };
}

}  // namespace mobiles::AdbTools
