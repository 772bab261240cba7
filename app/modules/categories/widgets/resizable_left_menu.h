#pragma once

#include <QWidget>

class QVariantAnimation;

namespace categories {

class ApiLoadViewModel;
class CategoryMenuViewModel;
class LeftMenu;

// The frame of the community category menu: the menu at a width the user drags between
// `minWidth` and `maxWidth` with the 10 px handle on its right. It starts at a tenth of
// the window's width, within those bounds. (Not the POS icon bar of the same name.)
class ResizableLeftMenu : public QWidget {
  Q_OBJECT
 public:
  ResizableLeftMenu(CategoryMenuViewModel* menu, ApiLoadViewModel* api, QWidget* parent = nullptr);

  static constexpr int minWidth = 100;
  static constexpr int maxWidth = 400;
  static constexpr int kHandleWidth = 10;

  // A tenth of the window's logical width, held within the bounds.
  static int initialWidth(int windowWidth);
  static int clampWidth(double width);

  int menuWidth() const { return width_; }
  void setMenuWidth(double width);
  LeftMenu* menu() const { return menu_; }
  QWidget* handle() const { return handle_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int width_ = minWidth;
  bool sized_ = false;
  int dragStartX_ = 0;
  int dragStartWidth_ = 0;
  QWidget* box_;
  LeftMenu* menu_;
  QWidget* handle_;
  QVariantAnimation* animation_;
};

}  // namespace categories
