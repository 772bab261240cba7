#pragma once

#include <QFuture>
#include <QString>

// Opens a file or a folder with the desktop's default program (xdg-open), the way
// printed documents reach the user: nothing is sent to a printer, the program that opens
// the file prints it. The path is one argument of the opener, never part of a shell
// string.
namespace SystemOpener {

// Starts the opener with `path` and finishes when it has ended, without blocking the UI
// thread. Its exit code is ignored (openers exit non-zero for many harmless reasons); an
// opener that cannot start is written to the debug console.
QFuture<void> open(const QString& path);

// The opener program; tests put a stand-in script here. Empty restores "xdg-open".
void setProgram(const QString& program);
QString program();

}  // namespace SystemOpener
