#include "modules/users/views/account_form_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "config/translations.h"

namespace users {

QLineEdit* addFormField(QVBoxLayout* column, const QString& key, QLabel** error, QWidget* parent) {
  auto* label = new QLabel(translate(key), parent);
  column->addWidget(label);
  auto* field = new QLineEdit(parent);
  field->setObjectName(key + QStringLiteral("LineEdit"));
  field->setMinimumHeight(34);
  column->addWidget(field);
  if (error) {
    *error = new QLabel(parent);
    (*error)->setObjectName(key + QStringLiteral("Error"));
    (*error)->setStyleSheet(QStringLiteral("color: #d32f2f;"));
    (*error)->setWordWrap(true);
    (*error)->hide();
    column->addWidget(*error);
  }
  column->addSpacing(6);
  return field;
}

void showFieldError(QLabel* error, const QString& message) {
  error->setText(message);
  error->setVisible(!message.isEmpty());
}

}  // namespace users
