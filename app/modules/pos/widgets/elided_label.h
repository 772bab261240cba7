#pragma once

#include <QLabel>

// A one-line label that ends with "…" when its text does not fit; the whole text is its
// tooltip and `fullText()`.
//
// The text is shown as plain text and cut when it is painted, for the width it is painted
// at: a list lays its cards out several times while it fills, and only the lines shown are
// worth measuring.
class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ElidedLabel(QString text, QWidget* parent = nullptr);
  QString fullText() const { return full_; }
  // The text as painted at the current width.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString full_;
  mutable QString elided_;
  mutable int elidedWidth_ = -1;
};
