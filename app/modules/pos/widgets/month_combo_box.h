#pragma once

#include <QComboBox>

// The month choice of the period pickers: twelve entries "Tháng 1" .. "Tháng 12".
// `monthChosen` carries a month only when the user picks one; setting the month from
// code, or closing the list without a pick, hands nothing on.
class MonthComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit MonthComboBox(QWidget* parent = nullptr);

  int month() const { return currentIndex() + 1; }
  // Shows `month` (1 to 12) without emitting monthChosen; other values are ignored.
  void setMonth(int month);

 Q_SIGNALS:
  void monthChosen(int month);
};
