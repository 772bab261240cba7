/*
 * Wraps the native file dialogs so that each kind of file keeps its own start folder in the
 * preferences. A dialog, or the test answer that replaces it, yields a path, and the folder of
 * that path is stored under a key built from the kind. The next dialog of that kind opens there
 * while that folder still exists, else in Downloads, else in home. The test answer lives in one
 * function-local static, so setting it changes every later call of all three dialogs.
 */
#include "ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "config/preferences.h"

namespace FileDialogs {

namespace {

// Built on first use; an empty function means the real dialogs are shown.
Answer& answer() {
  static Answer a;
  return a;
}

QString preferenceKey(Files files) {
  const char* name = "";
  switch (files) {
    case Files::Backup: name = "backup"; break;
    case Files::InvoiceXml: name = "invoice_xml"; break;
    case Files::InvoiceHtml: name = "invoice_html"; break;
    case Files::InvoicePdf: name = "invoice_pdf"; break;
    case Files::Pictures: name = "pictures"; break;
  }
  return QStringLiteral("file_dialog_folder_") + QLatin1String(name);
}

QString defaultFolder() {
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  // A Downloads location that is reported but is not an existing folder falls through to the home
  // folder.
  if (!downloads.isEmpty() && QFileInfo(downloads).isDir()) return downloads;
  return QDir::homePath();
}

// The folder of the first picked path becomes the kind's folder; nothing picked, nothing changes.
void remember(Files files, const QString& picked) {
  if (picked.isEmpty()) return;
  Preferences::instance().setValue(preferenceKey(files), QFileInfo(picked).absolutePath());
}

}  // namespace

QString startFolder(Files files) {
  const QString kept = Preferences::instance().text(preferenceKey(files));
  if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
  return defaultFolder();
}

QString saveFile(QWidget* parent, Files files, const QString& title, const QString& suggestedName,
                 const QString& filter) {
  const QString path = answer() ? answer()(Kind::Save, suggestedName)
                                : QFileDialog::getSaveFileName(
                                      parent, title, QDir(startFolder(files)).filePath(suggestedName), filter);
  remember(files, path);
  return path;
}

QString openFile(QWidget* parent, Files files, const QString& title, const QString& filter) {
  const QString path = answer() ? answer()(Kind::Open, QString())
                                : QFileDialog::getOpenFileName(parent, title, startFolder(files), filter);
  remember(files, path);
  return path;
}

QStringList openFiles(QWidget* parent, Files files, const QString& title, const QString& filter) {
  // An answer gives the paths joined by newlines; empty lines are dropped, so an empty (cancelled)
  // answer yields an empty list and nothing is remembered.
  const QStringList paths = answer() ? answer()(Kind::Open, QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                     : QFileDialog::getOpenFileNames(parent, title, startFolder(files), filter);
  if (!paths.isEmpty()) remember(files, paths.first());
  return paths;
}

void setAnswer(Answer a) { answer() = std::move(a); }

}  // namespace FileDialogs
