/*
 * Draws a spinning arc: a looping one-second animation steps an angle from 0 to 360, and each step
 * stores the angle and repaints a three-quarter arc turned by it.
 */
#include "ui/busy_indicator.h"

#include <QPainter>
#include <QVariantAnimation>

BusyIndicator::BusyIndicator(int size, qreal stroke, const QColor& color, QWidget* parent)
    : QWidget(parent), size_(size), stroke_(stroke), color_(color), animation_(new QVariantAnimation(this)) {
  setFixedSize(size, size);
  animation_->setStartValue(0);
  animation_->setEndValue(360);
  animation_->setDuration(1000);
  animation_->setLoopCount(-1);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    angle_ = v.toInt();
    update();
  });
  animation_->start();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color_, stroke_, Qt::SolidLine, Qt::RoundCap));
  const qreal inset = stroke_ / 2 + 0.5;
  // Qt counts arc angles in sixteenths of a degree; the negated start makes the arc turn clockwise
  // as the angle grows, and the 270-degree span leaves a quarter open.
  p.drawArc(QRectF(inset, inset, size_ - 2 * inset, size_ - 2 * inset), -angle_ * 16, 270 * 16);
}
