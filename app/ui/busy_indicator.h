#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A circular busy indicator: a turning arc of the given size and stroke.
class BusyIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit BusyIndicator(int size = 20, qreal stroke = 2, const QColor& color = QColor(0x60, 0x7d, 0x8b),
                         QWidget* parent = nullptr);
  QSize sizeHint() const override { return QSize(size_, size_); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int size_;
  qreal stroke_;
  QColor color_;
  int angle_ = 0;
  QVariantAnimation* animation_;
};
