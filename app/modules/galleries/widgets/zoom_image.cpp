/*
 * Shows one picture that the user zooms and pans, all through the single transform_ laid over the
 * fitted drawing. Wheel steps, pinch gestures and zoomBy callers scale it about a point, drags
 * append translations, and a double click resets it; paintEvent fits the picture first and then
 * applies transform_, so each change only needs update().
 */
#include "modules/galleries/widgets/zoom_image.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace galleries {

ZoomImage::ZoomImage(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
  setObjectName(QStringLiteral("zoomImage"));
  setAttribute(Qt::WA_AcceptTouchEvents);
}

void ZoomImage::zoomBy(qreal factor, const QPointF& at) {
  const qreal scale = transform_.m11() * factor;
  // Clamps the result rather than refusing the step: at scale 4.5 a factor 1.5 would give 6.75, so
  // factor becomes 5 / 4.5 ≈ 1.11 and the scale lands exactly on kMaxScale.
  if (scale < kMinScale || scale > kMaxScale) factor = std::clamp(scale, kMinScale, kMaxScale) / transform_.m11();
  // Moves `at` to the origin, scales, and moves it back, on top of what is there.
  transform_ = transform_ * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(factor, factor) *
               QTransform::fromTranslate(at.x(), at.y());
  update();
}

bool ZoomImage::event(QEvent* event) {
  if (event->type() == QEvent::NativeGesture) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      zoomBy(1.0 + gesture->value(), gesture->position());
      return true;
    }
  }
  return QWidget::event(event);
}

void ZoomImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setTransform(transform_);
  const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  p.drawImage(QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height()), image_);
}

void ZoomImage::wheelEvent(QWheelEvent* event) {
  // One wheel notch (angleDelta 120) zooms by 1.0015^120 ≈ 1.20, a notch back by about 0.84.
  zoomBy(std::pow(1.0015, event->angleDelta().y()), event->position());
  event->accept();
}

void ZoomImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  last_ = event->position();
}

void ZoomImage::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPointF delta = event->position() - last_;
  last_ = event->position();
  // Appended after any zoom, so the picture moves by the mouse's on-screen distance whatever the
  // scale.
  transform_ = transform_ * QTransform::fromTranslate(delta.x(), delta.y());
  update();
}

void ZoomImage::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void ZoomImage::mouseDoubleClickEvent(QMouseEvent*) {
  transform_.reset();
  update();
}

}  // namespace galleries
