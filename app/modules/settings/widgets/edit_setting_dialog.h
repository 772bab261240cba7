#pragma once

#include <QDialog>
#include <functional>

#include "modules/settings/models/setting_model.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace settings {

// Edits the value of a "string", "number" or "option" entry. "save" calls `onSaved` with
// a copy of the entry holding the edited value; "cancel" changes nothing. A secret entry
// is edited in a password field.
class EditSettingDialog : public QDialog {
  Q_OBJECT
 public:
  EditSettingDialog(const SettingModel& entry, std::function<void(const SettingModel&)> onSaved,
                    QWidget* parent = nullptr);

  // The value the editor holds now.
  QString editedValue() const;

 private:
  void save();

  SettingModel entry_;
  std::function<void(const SettingModel&)> onSaved_;
  QString description_;
  QComboBox* combo_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QLineEdit* secret_ = nullptr;
};

}  // namespace settings
