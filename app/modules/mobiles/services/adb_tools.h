#pragma once

// What the Android tool view models share: the tool folder's script sets, the keep
// list, and the three ways a script's output becomes log lines.

#include <QStringList>

#include "config/process_runner.h"

class ViewModel;

namespace mobiles::AdbTools {

// The scripts each view model puts into the tool folder.
const QStringList& appsFiles();    // the app search
const QStringList& actionFiles();  // the device actions
const QStringList& deleteFiles();  // the deletions

// Puts the files into the tool folder (a missing or outdated copy is written anew) and
// gives the path of `name` there; empty with `error` when a shipped file is missing.
QString prepareAdbFolder(const QStringList& files, const QString& name, QString* error);

// The packages the remaining-apps list leaves out: the shipped list ("keep_list.txt")
// in its order, then the maker's own apps from the installation setting
// "phone_tools_keep_apps" (names separated by commas, blanks or new lines).
QStringList keepList();

// How a script's output is logged, piece by piece; a blank line is never logged.
enum class LogStyle {
  Trimmed,        // lines split at CR LF or LF, trimmed; errors as "⚠️ " + line
  Labelled,       // lines split at CR LF or LF, trimmed, as "STDOUT: " / "STDERR: " + line
  AsTheyCame,     // lines split at LF, kept as they came; errors as "⚠️ " + line
};
// A piece handler that appends to `logs` and notifies `viewModel` after each piece;
// it does nothing once the view model is disposed.
ProcessRunner::PieceHandler logCapture(ViewModel* viewModel, QStringList* logs, LogStyle style);
// The lines that `style` makes of one piece (for tests and the handler above).
QStringList logLines(ProcessChannel channel, const QString& piece, LogStyle style);

}  // namespace mobiles::AdbTools
