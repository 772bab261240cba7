#pragma once

#include <QList>
#include <QScrollArea>

#include "modules/settings/models/setting_model.h"

class QVBoxLayout;

namespace settings {

// The rows of one settings group. It edits the entries of the list it is given in place
// (the view model's list) and reports each change with `changed`; the owner rebuilds it
// with `refresh()`.
class TableSetting : public QScrollArea {
  Q_OBJECT
 public:
  explicit TableSetting(QList<SettingModel>* settings, QWidget* parent = nullptr);

  // Rebuilds every row from the list.
  void refresh();

  // The shown value of an entry: "enable"/"disable" for flags, the option's label, a
  // mask for a secret that is set, else the value.
  static QString displayValue(const SettingModel& entry);
  // The codes offered as start tab: the switched-on module switches, in list order.
  static QStringList startTabChoices(const QList<SettingModel>& settings);

 Q_SIGNALS:
  void changed(const QString& code);

 private:
  QWidget* buildRow(SettingModel& entry, int index);
  QWidget* buildStartTabRow(SettingModel& entry);
  QWidget* labelWithHelp(const SettingModel& entry, bool bold);
  void showHelp(const SettingModel& entry);
  void openEditor(int index);
  void toggle(int index);
  void chooseStartTab(const QString& code);
  SettingModel* entryOf(const QString& code);

  QList<SettingModel>* settings_;
  QWidget* body_ = nullptr;  // the current rows, inside the scrolled widget
};

}  // namespace settings
