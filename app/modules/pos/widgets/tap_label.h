#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <functional>

// A label that reports a tap: a press and release of the left button inside it. With no
// callback it is a plain label.
class TapLabel : public QLabel {
 public:
  explicit TapLabel(const QString& text, std::function<void()> onTap = {}, QWidget* parent = nullptr)
      : QLabel(text, parent), onTap_(std::move(onTap)) {
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};
