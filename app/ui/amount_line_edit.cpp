/*
 * A line edit that re-formats amounts as the user types, using a formatter set for the given
 * decimal digits and the "vi_VN" locale. An optional suffix label is drawn inside its right edge.
 */
#include "ui/amount_line_edit.h"

#include <QLabel>

AmountLineEdit::AmountLineEdit(int decimalDigits, QWidget* parent)
    : QLineEdit(parent), formatter_(decimalDigits, QStringLiteral("vi_VN")), suffix_(new QLabel(this)) {
  suffix_->setObjectName(QStringLiteral("amountSuffix"));
  suffix_->setStyleSheet(QStringLiteral("color: #757575;"));
  suffix_->hide();
  connect(this, &QLineEdit::textEdited, this, &AmountLineEdit::reformat);
  // textChanged comes before textEdited, so the "before" of an edit is kept here only
  // for text set from code (setText clears isModified; a user's edit sets it).
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!isModified()) {
      previous_ = text;
      previousCursor_ = int(text.size());
    }
  });
}

void AmountLineEdit::reformat(const QString& edited) {
  // When formatting changes the text, it is applied with setText and a cursor clamped to the new
  // text; the result and the cursor are then saved as the next edit's "before".
  const auto result = formatter_.formatEditUpdate({previous_, previousCursor_}, {edited, cursorPosition()});
  if (result.text != edited) {
    setText(result.text);
    setCursorPosition(qBound(0, result.cursor, int(result.text.size())));
  }
  previous_ = result.text;
  previousCursor_ = cursorPosition();
}

void AmountLineEdit::setSuffix(const QString& suffix) {
  suffix_->setText(suffix);
  suffix_->setVisible(!suffix.isEmpty());
  suffix_->adjustSize();
  // The right text margin is the suffix's width plus 6, so typed text stops before the label,
  // which sits 8 pixels in from the edge.
  setTextMargins(0, 0, suffix.isEmpty() ? 0 : suffix_->width() + 6, 0);
  placeSuffix();
}

QString AmountLineEdit::suffix() const { return suffix_->text(); }

void AmountLineEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  placeSuffix();
}

void AmountLineEdit::placeSuffix() {
  suffix_->move(width() - suffix_->width() - 8, (height() - suffix_->height()) / 2);
}
