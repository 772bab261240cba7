#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class RouteContext;

namespace settings {

class AddViewModel;
class TableSetting;

// One settings group: its table and the save button. A successful save restarts the
// application in place two seconds later, so everything reads the saved values afresh.
class TypeScreen : public QWidget {
  Q_OBJECT
 public:
  explicit TypeScreen(RouteContext& ctx, QWidget* parent = nullptr);

  bool saveAllowed() const { return saveAllowed_; }

 private:
  void start();
  void redraw();
  void save();

  AddViewModel* vm_;
  QString groupName_;
  bool skipUpload_ = false;
  bool saveAllowed_ = false;
  TableSetting* table_;
  QPushButton* saveButton_;
};

}  // namespace settings
