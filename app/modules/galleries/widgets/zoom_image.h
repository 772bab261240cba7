#pragma once

#include <QImage>
#include <QPointF>
#include <QTransform>
#include <QWidget>

namespace galleries {

// A picture fitted into the widget, zoomed with the wheel or a pinch, panned by
// dragging; a double click puts it back as it was.
class ZoomImage : public QWidget {
  Q_OBJECT
 public:
  explicit ZoomImage(const QImage& image, QWidget* parent = nullptr);

  static constexpr qreal kMinScale = 0.8;
  static constexpr qreal kMaxScale = 5.0;

  const QTransform& transformation() const { return transform_; }
  // Zooms by `factor` keeping the point `at` (widget coordinates) in place.
  void zoomBy(qreal factor, const QPointF& at);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  QTransform transform_;
  bool dragging_ = false;
  QPointF last_;
};

}  // namespace galleries
