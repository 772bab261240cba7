#pragma once

#include <QFrame>
#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QTimer;

// One row card of a list screen: a head line with an up/down arrow at its right, and a
// body that opens below it with a 300 ms cross-fade. A tap emits `tapped`, a press held
// for `kLongPressMs` emits `longPressed` instead (list screens toggle the selection on
// it). A selected card has a light blue background. The owner decides what a tap does
// (open/close, or select in selection mode) and calls `setExpanded`.
//
// A list shows hundreds of cards and opens few: a card given a body factory builds its body
// only when it first opens (or when `body()` is first asked for), so a page of closed cards
// costs only their head lines.
class ExpandableCard : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kFadeMs = 300;
  static constexpr int kLongPressMs = 500;

  using BodyFactory = std::function<QWidget*()>;

  // Takes ownership of both widgets; `body` may be null (nothing to open).
  ExpandableCard(QWidget* head, QWidget* body, QWidget* parent = nullptr);
  // The body is built by `makeBody` when first needed; the card takes ownership of it.
  ExpandableCard(QWidget* head, BodyFactory makeBody, QWidget* parent = nullptr);
  // A card with nothing to open.
  ExpandableCard(QWidget* head, std::nullptr_t, QWidget* parent = nullptr)
      : ExpandableCard(head, static_cast<QWidget*>(nullptr), parent) {}

  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded, bool animate = true);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // A red frame 2 px wide marks the row the screen was opened for.
  bool isFramed() const { return framed_; }
  void setFramed(bool framed);
  QWidget* head() const { return head_; }
  // The body, built first when the card has a factory and it was not built yet.
  QWidget* body();
  // Whether the card has something to open (a body, or a factory for one).
  bool hasBody() const { return body_ || bool(makeBody_); }

 Q_SIGNALS:
  void tapped();
  void longPressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyStyle();
  // Puts `body` below the head line, hidden and faded out, ready to open.
  void attachBody(QWidget* body);

  QWidget* head_;
  QWidget* body_ = nullptr;
  BodyFactory makeBody_;
  QLabel* arrow_;
  QGraphicsOpacityEffect* fade_ = nullptr;
  QPropertyAnimation* animation_ = nullptr;
  QTimer* pressTimer_ = nullptr;  // made at the first press
  bool expanded_ = false;
  bool selected_ = false;
  bool framed_ = false;
  bool longPressFired_ = false;
};
