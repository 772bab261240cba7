#pragma once

// Where the phone tools find their programs and scripts on this system, in one place.
// The Android tools are Debian's `adb` and `fastboot`, the iPhone reader is
// `ideviceinfo`; our own scripts ship in "assets/adb/" and run with `/bin/sh` and an
// argument list. Files we hand to them lie below the per-user temporary folder.
// Tests point every entry at stand-in scripts through the setters and record the waits.

#include <QFuture>
#include <QString>
#include <functional>

class QObject;

namespace PhoneTools {

// The interpreter of our scripts.
QString shell();

// Debian's platform tools, resolved on the PATH (the bare name when not installed, so
// the start fails with the system's own message).
QString adb();
void setAdb(const QString& program);
QString fastboot();
void setFastboot(const QString& program);
// How long a quick `fastboot` run may take: the look for a phone (`devices`) and the
// reading of its variables. Without a phone in bootloader mode most fastboot commands
// print "< waiting for any device >" and wait for ever; a run still going after this
// long is stopped and ends as a run that found no phone. Tests shorten it; 0 or less
// brings back the default.
constexpr int kFastbootTimeLimitMs = 15000;
int fastbootTimeLimitMs();
void setFastbootTimeLimitMs(int ms);
// How long a command that changes the phone may take (the restart into recovery, the
// wipe), once a phone has been seen. Formatting the user data of a slow phone with a
// large memory takes minutes, and a wipe stopped half-way leaves a phone that may not
// start; the bound only frees the buttons of a phone pulled off during the run. Tests
// shorten it; 0 or less brings back the default.
constexpr int kFastbootLongTimeLimitMs = 10 * 60 * 1000;
int fastbootLongTimeLimitMs();
void setFastbootLongTimeLimitMs(int ms);
// The iPhone reader; empty when it is not installed.
QString ideviceinfo();
void setIdeviceinfo(const QString& program);

// Opens a file with the user's default program (`xdg-open P`).
QString opener();
void setOpener(const QString& program);
// Starts a script in a console window of its own (`x-terminal-emulator -e sh P`).
QString terminal();
void setTerminal(const QString& program);

// The shipped scripts and data of the phone tools page (`assets/adb`).
QString assetDir();
void setAssetDir(const QString& dir);
// The tool folder: `tempDir()/adb`, created on demand.
QString toolDir();
// The older ADB screen uses its files in place, in the program's data folder.
QString legacyDir();
void setLegacyDir(const QString& dir);

// The pauses between attempts go through here, so tests can record them instead of
// sleeping. The future finishes after `ms` milliseconds.
using WaitFunction = std::function<QFuture<void>(int ms)>;
QFuture<void> wait(int ms);
void setWait(WaitFunction wait);

// Every entry back to the system's default.
void reset();

// Puts the shipped asset `name` into `dir` unless a file with the same bytes is already
// there: a missing or outdated copy is written whole (through a temporary file that is
// renamed), so a crash or a second writer never leaves a cut-off script behind.
// False with `error` when the asset is missing or the file cannot be written.
bool installAsset(const QString& name, const QString& dir, QString* error);
// Copies the shipped asset `name` into a new private folder below the temporary folder
// whose name begins with `prefix`; the path of the copy, or empty with `error`.
QString freshCopy(const QString& name, const QString& prefix, QString* error);

}  // namespace PhoneTools
