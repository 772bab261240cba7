#pragma once

#include <QString>

class QLabel;
class QScrollArea;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// Pieces shared by the account and connect forms.
namespace users {

// A labelled text field (label = translated key) with its error line below, added to
// `column`; the field's object name is `key` + "LineEdit", the error's `key` + "Error".
QLineEdit* addFormField(QVBoxLayout* column, const QString& key, QLabel** error, QWidget* parent);
// A scrolling area whose content is one centred column at most `maxWidth` wide, with the
// account forms' margins; `column` receives the column's layout, `holder` its widget.
QScrollArea* makeCentredForm(int maxWidth, int topMargin, QWidget* parent, QVBoxLayout** column, QWidget** holder);
// Shows `message` under a field, or hides the line when it is empty.
void showFieldError(QLabel* error, const QString& message);

}  // namespace users
