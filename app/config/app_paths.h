#pragma once

#include <QString>

// Where the application finds its bundle and keeps its files.
namespace AppPaths {

// The folder "data" that holds the application and its "assets" folder. The host sets
// it at start; tests point it at the source tree.
void setDataDir(const QString& dir);
QString dataDir();
// `dataDir()/assets/<relative>`.
QString asset(const QString& relative);

// The user's application-support folder (created on first use). The host makes it the
// process's working folder, so the database always lives in the user's data.
QString appSupportDir();
// Tests keep the application-support folder inside their own folder; empty restores
// the user's folder.
void setAppSupportDir(const QString& dir);
// A private temporary folder of this user (mode 0700), used wherever a file is handed
// to another program or kept only for a moment; /tmp is shared between users.
QString tempDir();
// Tests put the temporary folder inside their own folder; an empty text restores the
// per-user default.
void setTempDir(const QString& dir);

// Keeps a folder and a file of shop data for this account alone: the folder gets mode
// 0700, the file 0600 (created empty with that mode when missing, so it is never
// readable by others even for a moment). `file` may be empty. False when the file
// cannot be created.
bool makePrivate(const QString& folder, const QString& file = QString());

}  // namespace AppPaths
