/*
 * Builds the form pieces shared by the account screens. One helper makes a labelled line edit with
 * an optional hidden error line, another makes a scroll area holding one column centred between
 * equal stretches, and a third shows or hides such an error line. Callers get the column layout
 * from makeCentredForm and pass it to addFormField, so fields stack in call order.
 */
#include "modules/users/views/account_form_parts.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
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
  // A null `error` adds no error line, and the field is then followed only by the spacing.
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

QScrollArea* makeCentredForm(int maxWidth, int topMargin, QWidget* parent, QVBoxLayout** column, QWidget** holder) {
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* form = new QWidget(scroll);
  auto* outer = new QHBoxLayout(form);
  *holder = new QWidget(form);
  (*holder)->setMaximumWidth(maxWidth);
  *column = new QVBoxLayout(*holder);
  (*column)->setContentsMargins(16, topMargin, 16, 16);
  // Stretches of 1 on either side and a weight of 4 for the holder keep the column centred, while
  // its maximum width caps it on wide windows.
  outer->addStretch(1);
  outer->addWidget(*holder, 4);
  outer->addStretch(1);
  scroll->setWidget(form);
  return scroll;
}

void showFieldError(QLabel* error, const QString& message) {
  error->setText(message);
  error->setVisible(!message.isEmpty());
}

}  // namespace users
