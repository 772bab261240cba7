#pragma once

#include <QWidget>
#include <optional>

#include "ui/route.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class LoadingButton;

namespace pos_settings {

class AddViewModel;

// The form of one POS setting ("/pos-setting-add"). A `SettingModel` under the route
// argument "record" opens it in edit mode (the title locked, saved by the entry's id);
// anything else opens an empty form. A successful save closes the form without a
// result; a failed one shows its message and keeps the form open.
class AddScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);

 private:
  void redraw();
  bool validate();
  void saveData();

  AddViewModel* vm_;
  bool editMode_ = false;
  std::optional<qint64> editingId_;  // the entry's id in edit mode
  QLineEdit* title_;
  QLabel* titleError_;
  QLineEdit* value_;
  QLabel* valueError_;
  QComboBox* type_;
  QPlainTextEdit* description_;
  LoadingButton* save_;
};

}  // namespace pos_settings
