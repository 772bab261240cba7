#pragma once

#include <QFrame>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QTimer;

// One row card of a list screen: a head line with an up/down arrow at its right, and a
// body that opens below it with a 300 ms cross-fade. A tap emits `tapped`, a press held
// for `kLongPressMs` emits `longPressed` instead (list screens toggle the selection on
// it). A selected card has a light blue background. The owner decides what a tap does
// (open/close, or select in selection mode) and calls `setExpanded`.
class ExpandableCard : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kFadeMs = 300;
  static constexpr int kLongPressMs = 500;

  // Takes ownership of both widgets; `body` may be null (nothing to open).
  ExpandableCard(QWidget* head, QWidget* body, QWidget* parent = nullptr);

  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded, bool animate = true);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // A red frame 2 px wide marks the row the screen was opened for.
  bool isFramed() const { return framed_; }
  void setFramed(bool framed);
  QWidget* head() const { return head_; }
  QWidget* body() const { return body_; }

 Q_SIGNALS:
  void tapped();
  void longPressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyStyle();

  QWidget* head_;
  QWidget* body_;
  QLabel* arrow_;
  QGraphicsOpacityEffect* fade_ = nullptr;
  QPropertyAnimation* animation_ = nullptr;
  QTimer* pressTimer_;
  bool expanded_ = false;
  bool selected_ = false;
  bool framed_ = false;
  bool longPressFired_ = false;
};
