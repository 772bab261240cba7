#pragma once

#include <QLayout>
#include <QWidget>

// Empties a layout that a screen rebuilds. The widgets are hidden at once and deleted
// later, because the rebuild often runs inside one of their own signals (a chip's click,
// a check box's toggle).
inline void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    } else if (QLayout* inner = item->layout()) {
      clearLayout(inner);  // `item` is the inner layout itself: deleted below
    }
    delete item;
  }
}
