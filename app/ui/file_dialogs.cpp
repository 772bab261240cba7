#include "ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace FileDialogs {

namespace {
Answer& answer() {
  static Answer a;
  return a;
}
}  // namespace

QString saveFile(QWidget* parent, const QString& title, const QString& suggestedName, const QString& filter) {
  if (answer()) return answer()(Kind::Save, suggestedName);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  return QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(suggestedName), filter);
}

QString openFile(QWidget* parent, const QString& title, const QString& filter) {
  if (answer()) return answer()(Kind::Open, QString());
  return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

void setAnswer(Answer a) { answer() = std::move(a); }

}  // namespace FileDialogs
