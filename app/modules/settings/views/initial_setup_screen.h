#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class RouteContext;

namespace settings {

class AddViewModel;

// The first-run choices of messaging, forum and point of sale. Its save stores the
// (empty) settings list, then the three flags, and restarts the application in place.
class InitialSetupScreen : public QWidget {
  Q_OBJECT
 public:
  explicit InitialSetupScreen(RouteContext& ctx, QWidget* parent = nullptr);

 private:
  void save();

  AddViewModel* vm_;
  QCheckBox* messaging_;
  QCheckBox* forum_;
  QCheckBox* pos_;
  QPushButton* saveButton_;
};

}  // namespace settings
