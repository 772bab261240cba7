#pragma once

#include <QColor>
#include <QString>

class QDialog;
class QFrame;
class QPushButton;
class QWidget;

// Small pieces the settings screens share.
namespace settings {

// The thin grey line between list rows.
QFrame* makeDivider(QWidget* parent);
// The wide "save" button with its icon, named "saveButton".
QPushButton* makeSaveButton(QWidget* parent);
// Opens a modal dialog with a bold title, a text and two buttons (translation keys; the
// buttons are named after their keys, "cancelButton" and e.g. "agreeButton"). The
// dialog is accepted or rejected by them and deletes itself when closed.
QDialog* openChoiceDialog(QWidget* context, const QString& objectName, const QString& titleKey,
                          const QString& textKey, const QString& cancelKey, const QString& acceptKey,
                          const QColor& acceptColor = QColor());

}  // namespace settings
