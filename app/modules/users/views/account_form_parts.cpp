#include "modules/users/views/account_form_parts.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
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

// An eye, crossed out when `crossed`.
QIcon passwordEyeIcon(bool crossed) {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(2, 2);
  const QColor c(0x61, 0x61, 0x61);
  p.setPen(QPen(c, 2));
  QPainterPath outline;
  outline.moveTo(2, 12);
  outline.quadTo(12, 2, 22, 12);
  outline.quadTo(12, 22, 2, 12);
  p.drawPath(outline);
  p.setBrush(c);
  p.drawEllipse(QPointF(12, 12), 3, 3);
  if (crossed) p.drawLine(QPointF(4, 20), QPointF(20, 4));
  return QIcon(pixmap);
}

}  // namespace users
