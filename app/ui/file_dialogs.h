#pragma once

#include <QString>
#include <functional>

class QWidget;

// The native save and open dialogs, asked on the UI thread. Tests answer them through
// `setAnswer` instead of showing a dialog: the answer gets the dialog's kind and its
// suggested file name and gives the chosen path ("" for a cancelled dialog).
namespace FileDialogs {

enum class Kind { Save, Open };
using Answer = std::function<QString(Kind kind, const QString& suggestedName)>;

// A path to write to, asking before an existing file is replaced; "" when cancelled.
QString saveFile(QWidget* parent, const QString& title, const QString& suggestedName, const QString& filter);
// One existing file to read; "" when cancelled.
QString openFile(QWidget* parent, const QString& title, const QString& filter);

// Replaces the dialogs (an empty function brings them back).
void setAnswer(Answer answer);

}  // namespace FileDialogs
