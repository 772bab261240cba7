#pragma once

#include <QWidget>
#include <functional>

class QToolButton;
class QVariantAnimation;
enum class AppIcon;

// The narrow icon bar at the left edge of the POS screens. Its buttons push the main
// POS routes on the navigator of the screen that holds it; a horizontal drag anywhere
// on it resizes it between `minWidth` and `maxWidth`. The close button calls `onClose`
// and is disabled without one.
class ResizableLeftMenu : public QWidget {
  Q_OBJECT
 public:
  ResizableLeftMenu(qreal minWidth = 50, qreal maxWidth = 100, std::function<void()> onClose = {},
                    QWidget* parent = nullptr);

  // The bar's width (the target of the 120 ms animation).
  qreal barWidth() const { return width_; }
  // Changes the width by a drag's horizontal movement, clamped to the limits.
  void dragBy(qreal dx);
  QToolButton* closeButton() const { return close_; }
  QList<QToolButton*> buttons() const { return buttons_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QToolButton* addButton(AppIcon icon, const QString& tooltip);
  void setBarWidth(qreal width);

  qreal min_;
  qreal max_;
  qreal width_;
  std::function<void()> onClose_;
  QToolButton* close_;
  QList<QToolButton*> buttons_;
  QVariantAnimation* animation_;
  // Drag state.
  bool pressed_ = false;
  bool dragging_ = false;
  qreal pressX_ = 0;
  qreal pressWidth_ = 0;
};
