#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// Pieces shared by the account and connect forms.
namespace users {

// A labelled text field (label = translated key) with its error line below, added to
// `column`; the field's object name is `key` + "LineEdit", the error's `key` + "Error".
QLineEdit* addFormField(QVBoxLayout* column, const QString& key, QLabel** error, QWidget* parent);
// Shows `message` under a field, or hides the line when it is empty.
void showFieldError(QLabel* error, const QString& message);

}  // namespace users
