#pragma once

#include <QWidget>

#include "ui/route.h"

class QStackedLayout;
class QVBoxLayout;
class QWidget;

namespace pos_settings {

class SettingModel;
class SettingViewModel;

// The list of POS settings ("/pos-setting"): one card per entry, newest first, with an
// edit button; "create" opens an empty form. The list reloads whenever the form closes.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

 private:
  void redraw();
  void openForm(const QVariantMap& arguments);
  QWidget* card(const SettingModel& setting);

  SettingViewModel* vm_;
  QStackedLayout* body_;
  QWidget* spinner_;
  QWidget* empty_;
  QWidget* list_;
  QVBoxLayout* cards_;
};

}  // namespace pos_settings
