#pragma once

#include <QWidget>

class RouteContext;
class LoadingButton;
class QPushButton;

namespace adbs {

class AdbViewModel;
class AdbAppsViewModel;
class AdbAppsDeleteViewModel;

// The older ADB screen: connection check, app listing and review, app deletion and a
// console on the phone. Every result shows in a red snack bar for 3 seconds.
class Index : public QWidget {
  Q_OBJECT
 public:
  explicit Index(RouteContext& ctx, QWidget* parent = nullptr);

 private:
  void redraw();
  void report(const QString& text);

  AdbViewModel* adb_;
  AdbAppsViewModel* apps_;
  AdbAppsDeleteViewModel* deleter_;
  LoadingButton* connectButton_;
  LoadingButton* listButton_;
  LoadingButton* reviewButton_;
  LoadingButton* deleteButton_;
};

}  // namespace adbs
