/*
 * Draws a tool button whose icon is painted rotated by the turns property, and switches it between
 * a rest colour and a mark colour. Marking sets turns to 1 at once. Unmarking a marked button runs
 * the owned animation, which writes turns through the Q_PROPERTY, so each frame passes through
 * setTurns and schedules a repaint.
 */
#include "modules/pos/carts/widgets/turning_icon_button.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOptionToolButton>
#include <QStylePainter>

TurningIconButton::TurningIconButton(AppIcon icon, QColor restColor, QColor markColor, QWidget* parent)
    : QToolButton(parent), icon_(icon), rest_(restColor), mark_(markColor), turnBack_(new QPropertyAnimation(this, "turns", this)) {
  setAutoRaise(true);
  setIconSize(QSize(20, 20));
  turnBack_->setDuration(kTurnBackMs);
  turnBack_->setEasingCurve(QEasingCurve::InOutQuad);
  setIcon(AppIcons::icon(icon_, rest_));
}

void TurningIconButton::setMarked(bool marked) {
  const bool wasMarked = marked_;
  marked_ = marked;
  setProperty("marked", marked);
  setIcon(AppIcons::icon(icon_, marked ? mark_ : rest_));
  // Stopping first keeps a running turn-back from overwriting the turns value set in the branches
  // below.
  turnBack_->stop();
  if (marked) {
    setTurns(1);
  } else if (wasMarked) {
    turnBack_->setStartValue(turns_);
    turnBack_->setEndValue(0.0);
    turnBack_->start();
  } else {
    setTurns(0);
  }
}

void TurningIconButton::setTurns(qreal turns) {
  turns_ = turns;
  update();
}

void TurningIconButton::paintEvent(QPaintEvent*) {
  // The frame as the style draws it, then the icon turned about its centre.
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // If icon and text were not cleared, the style would also draw the unrotated icon beneath the
  // turned one.
  option.icon = QIcon();
  option.text.clear();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  const QSize size = iconSize();
  const QPixmap pixmap = icon().pixmap(size, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.translate(rect().center() + QPointF(0.5, 0.5));
  // One whole turn (1 gives 360°) looks the same as rest, so the icon spins only while the
  // turn-back runs between 1 and 0.
  painter.rotate(turns_ * 360.0);
  painter.drawPixmap(QPointF(-size.width() / 2.0, -size.height() / 2.0), pixmap);
}
