#pragma once

#include <QPushButton>

#include "ui/app_icons.h"

class QLabel;

namespace settings {

// A list tile of the settings screens: an icon, a title (and an optional subtitle) and
// a trailing sign, the whole row clickable.
class SettingTile : public QPushButton {
  Q_OBJECT
 public:
  SettingTile(AppIcon icon, const QString& title, QWidget* parent = nullptr, const QString& trailing = QStringLiteral("›"));

  void setSubtitle(const QString& subtitle);
  QString title() const;
  QSize sizeHint() const override;

 private:
  QLabel* title_;
  QLabel* subtitle_;
};

}  // namespace settings
