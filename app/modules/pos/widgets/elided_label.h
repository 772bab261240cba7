#pragma once

#include <QLabel>

// A one-line label that ends with "…" when its text does not fit; the whole text is its
// tooltip and `fullText()`.
class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ElidedLabel(QString text, QWidget* parent = nullptr);
  QString fullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString full_;
};
