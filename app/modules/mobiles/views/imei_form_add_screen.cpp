/*
 * Builds the serial/IMEI form: a help title above a row that holds the field, its hidden error
 * label and the submit button. The constructor routes both a button click and Enter in the field
 * to submit, then calls arrange once so the row has a direction before any resize arrives. After
 * that, resizeEvent passes the form's usable width to arrange, which switches the row between side
 * by side and stacked at kWideFrom. submit checks the text and shows either the error message or a
 * snack bar.
 */
#include "modules/mobiles/views/imei_form_add_screen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "config/translations.h"
#include "modules/mobiles/widgets/help_title.h"
#include "ui/form_validators.h"
#include "ui/ui_helpers.h"

namespace mobiles {

ImeiFormAddScreen::ImeiFormAddScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imeiForm"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 8, 16, 16);
  column->setSpacing(10);

  column->addWidget(new HelpTitle(translate(QStringLiteral("check_imei_info")),
                                  translate(QStringLiteral("check_imei_helper")), this));

  form_ = new QWidget(this);
  formRow_ = new QBoxLayout(QBoxLayout::LeftToRight, form_);
  formRow_->setContentsMargins(0, 0, 0, 0);
  auto* fieldColumn = new QVBoxLayout;
  fieldColumn->setSpacing(4);
  field_ = new QLineEdit(form_);
  field_->setObjectName(QStringLiteral("imeiLineEdit"));
  field_->setPlaceholderText(QStringLiteral("Seri/ imei"));
  field_->setMinimumHeight(40);
  field_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #9e9e9e; border-radius: 4px; padding: 0 10px; }"));
  error_ = new QLabel(form_);
  error_->setObjectName(QStringLiteral("imeiError"));
  error_->setStyleSheet(QStringLiteral("color: #d32f2f; font-size: 12px;"));
  error_->hide();
  fieldColumn->addWidget(field_);
  fieldColumn->addWidget(error_);
  submit_ = new QPushButton(QStringLiteral("Submit"), form_);
  submit_->setObjectName(QStringLiteral("submitButton"));
  submit_->setFixedHeight(40);
  submit_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  formRow_->addLayout(fieldColumn, 1);
  formRow_->addWidget(submit_, 0, Qt::AlignTop);
  column->addWidget(form_);
  connect(submit_, &QPushButton::clicked, this, &ImeiFormAddScreen::submit);
  connect(field_, &QLineEdit::returnPressed, this, &ImeiFormAddScreen::submit);
  // Sets the direction and spacing from the current width, so the row is correct even before the
  // first resize event.
  arrange(width());
}

// Reads the mode back from the row itself, because arrange is the only place that sets the
// direction.
bool ImeiFormAddScreen::isStacked() const { return formRow_->direction() == QBoxLayout::TopToBottom; }

void ImeiFormAddScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The form's own width: the screen less its side margins.
  const QMargins m = layout()->contentsMargins();
  // For example, a resize to 632 px with the 16 px side margins gives 600, which is wide; 631 px
  // gives 599, which is stacked.
  arrange(event->size().width() - m.left() - m.right());
}

void ImeiFormAddScreen::arrange(int width) {
  const bool wide = width >= kWideFrom;
  formRow_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  formRow_->setSpacing(wide ? 16 : 12);
  // When stacked, the empty alignment lets the button fill the column's width; when wide, the
  // button stays at the top, level with the field and not centred against the field and error
  // together.
  formRow_->setAlignment(submit_, wide ? Qt::AlignTop : Qt::Alignment());
}

void ImeiFormAddScreen::submit() {
  const QString message = requiredValidator(field_->text());
  error_->setText(message);
  // The label only takes up space while there is a message, so the next valid submit removes the
  // old error.
  error_->setVisible(!message.isEmpty());
  if (message.isEmpty()) UIHelpers::showSnackBar(this, true, QStringLiteral("Đã submit form!"));
}

}  // namespace mobiles
