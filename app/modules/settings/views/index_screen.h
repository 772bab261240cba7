#pragma once

#include <QWidget>

class RouteContext;

namespace settings {

class SettingTile;

// The settings index: one tile per settings group, the language, the reset sheet and the
// About page. The "pos" and "pos_online" tiles follow their module switches.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

 private:
  void readModuleSwitches();
  void openGroup(const QString& group);

  SettingTile* posTile_;
  SettingTile* posOnlineTile_;
};

}  // namespace settings
