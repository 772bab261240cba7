#pragma once

#include <QWidget>

#include "config/json.h"

class QPushButton;

namespace bills {

// The invoice map of one e-invoice file, shown before it is stored. Pushed directly (it
// has no route name); "Lưu hóa đơn" closes it with true, the back arrow with nothing.
class XmlPreviewPage : public QWidget {
  Q_OBJECT
 public:
  explicit XmlPreviewPage(const Json& invoice, QWidget* parent = nullptr);

  QPushButton* saveButton() const { return save_; }

  // The text of a map value: "" for null or absent, a number as written.
  static QString textOf(const Json& map, const char* key);

 private:
  QPushButton* save_;
};

}  // namespace bills
