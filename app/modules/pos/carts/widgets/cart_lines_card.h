#pragma once

#include <QFrame>

// The sales list's line view card: a white rounded box, tinted when its sale is selected
// and framed in red for the route's sale. It paints itself: a style sheet per card would
// give each of a page's cards, and every line label in it, a style of its own to resolve.
class CartLinesCard : public QFrame {
  Q_OBJECT

 public:
  CartLinesCard(bool selected, bool framed, QWidget* parent = nullptr);

  bool isSelected() const { return selected_; }
  bool isFramed() const { return framed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool selected_;
  bool framed_;
};
