/*
 * Builds a stat card, with the icon and caption on one row above a bold value label. The
 * constructor lays out the labels, then applies a default blue through setColor. setColor redraws
 * the icon pixmap and rewrites the frame's style sheet from the stored colour.
 */
#include "modules/pos/stocks/widgets/summary_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace stocks {

SummaryCard::SummaryCard(AppIcon icon, const QString& caption, QWidget* parent) : QFrame(parent), icon_(icon) {
  setObjectName(QStringLiteral("summaryCard"));
  setMinimumWidth(170);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 10, 14, 10);
  column->setSpacing(4);
  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  iconLabel_ = new QLabel(this);
  caption_ = new QLabel(caption, this);
  head->addWidget(iconLabel_);
  head->addWidget(caption_, 1);
  column->addLayout(head);
  value_ = new QLabel(this);
  value_->setObjectName(QStringLiteral("summaryValueLabel"));
  QFont big = value_->font();
  big.setBold(true);
  // The value's font is half again the label's default size.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  value_->setFont(big);
  column->addWidget(value_);
  // This must run after iconLabel_ exists, since setColor sets its pixmap.
  setColor(QColor(0x21, 0x96, 0xf3));
}

void SummaryCard::setValue(const QString& value) { value_->setText(value); }
QString SummaryCard::value() const { return value_->text(); }

void SummaryCard::setColor(const QColor& color) {
  color_ = color;
  iconLabel_->setPixmap(AppIcons::pixmap(icon_, color, 20));
  // The background uses alpha 30 of 255, so the default 0x2196f3 gives rgba(33, 150, 243, 30). The
  // border and labels use the opaque colour.name().
  const QString tint = QStringLiteral("rgba(%1, %2, %3, 30)").arg(color.red()).arg(color.green()).arg(color.blue());
  setStyleSheet(QStringLiteral("#summaryCard { background: %1; border: 1px solid %2; border-radius: 8px; }"
                               "QLabel { color: %2; background: transparent; border: none; }")
                    .arg(tint, color.name()));
}

void SummaryCard::setTappable(bool tappable) {
  tappable_ = tappable;
  setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SummaryCard::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // Emits only when the release lands inside the card, so dragging off it before letting go is no
  // tap.
  if (tappable_ && rect().contains(event->position().toPoint())) emit tapped();
}

}  // namespace stocks
