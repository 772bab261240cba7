#pragma once

#include <QWidget>

class RouteContext;
class LoadingButton;

namespace mobiles {

class IphoneViewmodel;

// The phone tools page: the Android tools panel, the iPhone reader and the serial/IMEI
// form on one scrolling page.
class MobileIndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit MobileIndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

 private:
  void redraw();

  IphoneViewmodel* iphone_;
  LoadingButton* iphoneButton_;
};

}  // namespace mobiles
