#pragma once

#include <QWidget>

class QToolButton;

namespace users {

// The users module's own narrow left bar on the login screen: light grey, 50 to 100
// pixels wide (a horizontal drag resizes it within those limits), with one gear button
// that opens the settings index "/settings". (The POS screens have their own bar.)
class ResizableLeftMenu : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinWidth = 50;
  static constexpr int kMaxWidth = 100;

  explicit ResizableLeftMenu(QWidget* parent = nullptr);

  int barWidth() const { return width_; }
  // Changes the width by a drag's horizontal movement, clamped to the limits.
  void dragBy(int dx);
  QToolButton* settingsButton() const { return settings_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int width_ = kMinWidth;
  int pressX_ = 0;
  QToolButton* settings_;
};

}  // namespace users
