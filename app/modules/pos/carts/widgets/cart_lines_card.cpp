/*
 * Paints the line view card itself: a rounded rectangle whose edge is inset by half the pen width
 * so the stroke stays inside the widget, 2 pixels red when framed and 1 pixel light grey
 * otherwise.
 */
#include "modules/pos/carts/widgets/cart_lines_card.h"

#include <QPainter>

CartLinesCard::CartLinesCard(bool selected, bool framed, QWidget* parent)
    : QFrame(parent), selected_(selected), framed_(framed) {
  setObjectName(QStringLiteral("cartItemsCard"));
}

void CartLinesCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal border = framed_ ? 2 : 1;
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  // Selected: blue at 10 % opacity in place of white.
  p.setBrush(selected_ ? QColor(33, 150, 243, 26) : QColor(Qt::white));
  p.setPen(QPen(framed_ ? QColor(0xd3, 0x2f, 0x2f) : QColor(0xe0, 0xe0, 0xe0), border));
  p.drawRoundedRect(box, 6, 6);
}
