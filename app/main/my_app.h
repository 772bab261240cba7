#pragma once

#include <QWidget>

#include "ui/route.h"

class Navigator;

// The result of the start check.
struct AppInitState {
  bool setupDone = false;
};

// The application below the restart wrapper: the theme, the start check (a spinner
// until it is done), then the application navigator with the main frame as its first
// page. When the first-run setup is not done, "/settings_type" with the group
// "initial" is opened over the frame. It also turns the desktop's back inputs (Escape,
// Alt+Left, the mouse's back button) into the system back action.
class MyApp : public QWidget {
  Q_OBJECT
 public:
  explicit MyApp(const RouteTable& routes, QWidget* parent = nullptr);
  ~MyApp() override;

  // Loads the settings cache and reads the setting "setup_done".
  static AppInitState checkAppState();

  // Null while the start check runs.
  Navigator* navigator() const { return navigator_; }
  // The system back action: closes an open sheet, else the top page of the application
  // navigator, else the main frame's current tab handles it.
  void systemBack();

 Q_SIGNALS:
  void started();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void finishStart(const AppInitState& state);

  RouteTable routes_;
  QWidget* loading_ = nullptr;
  Navigator* navigator_ = nullptr;
};
