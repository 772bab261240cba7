/*
 * A combo box of the twelve months, whose item data holds the month number 1 to 12.
 */
#include "modules/pos/widgets/month_combo_box.h"

MonthComboBox::MonthComboBox(QWidget* parent) : QComboBox(parent) {
  for (int m = 1; m <= 12; ++m) addItem(QStringLiteral("Tháng %1").arg(m), m);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // activated fires only on a user's pick, never on setCurrentIndex, so setMonth emits nothing.
  connect(this, &QComboBox::activated, this, [this](int index) {
    const int chosen = itemData(index).toInt();
    if (chosen >= 1 && chosen <= 12) Q_EMIT monthChosen(chosen);
  });
}

void MonthComboBox::setMonth(int month) {
  if (month < 1 || month > 12) return;
  setCurrentIndex(month - 1);
}
