#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The native save and open dialogs, asked on the UI thread. Every dialog opens in the
// folder the shop last picked that kind of file from (kept in the preferences), the
// first time in the user's Downloads folder, where e-invoices and backups arrive (the
// home folder when there is none), never in the program's own data folder.
//
// Tests answer the dialogs through `setAnswer` instead of showing one: the answer gets
// the dialog's kind and its suggested file name and gives the chosen path ("" for a
// cancelled dialog). An answered path is remembered like a picked one.
namespace FileDialogs {

enum class Kind { Save, Open };
using Answer = std::function<QString(Kind kind, const QString& suggestedName)>;

// The kinds of file that are picked, each with its own remembered folder.
enum class Files { Backup, InvoiceXml, InvoiceHtml, InvoicePdf, Pictures };

// A path to write to, asking before an existing file is replaced; "" when cancelled.
QString saveFile(QWidget* parent, Files files, const QString& title, const QString& suggestedName,
                 const QString& filter);
// One existing file to read; "" when cancelled.
QString openFile(QWidget* parent, Files files, const QString& title, const QString& filter);
// Several existing files to read; empty when cancelled. An answer gives them one a line.
QStringList openFiles(QWidget* parent, Files files, const QString& title, const QString& filter);

// The folder a dialog for `files` opens in: the one last picked from while it still
// exists, else Downloads, else home.
QString startFolder(Files files);

// Replaces the dialogs (an empty function brings them back).
void setAnswer(Answer answer);

}  // namespace FileDialogs
