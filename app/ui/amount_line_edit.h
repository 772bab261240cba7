#pragma once

#include <QLineEdit>

#include "config/app_setting_helper.h"

class QLabel;

// An amount field: every edit by the user goes through NumberTextInputFormatter (the
// whole part grouped with ".", at most `decimalDigits` decimals after ","), so the text
// is always what AppSettingHelper::unformatNumber reads back. Text set from code is
// taken as it is. An optional suffix (the currency) is drawn inside the right edge.
class AmountLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit AmountLineEdit(int decimalDigits, QWidget* parent = nullptr);

  void setSuffix(const QString& suffix);
  QString suffix() const;
  // The amount the text stands for (0 for empty or unreadable text).
  double value() const { return AppSettingHelper::unformatNumber(text().trimmed()); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void reformat(const QString& edited);
  void placeSuffix();

  NumberTextInputFormatter formatter_;
  QString previous_;
  int previousCursor_ = 0;
  QLabel* suffix_;
};
