#pragma once

#include <QPointer>
#include <QWidget>

#include "config/json.h"

class QPushButton;
class QVBoxLayout;

namespace bills {

// The invoice map of one e-invoice file, shown before it is stored. Pushed directly (it
// has no route name); "Lưu hóa đơn" closes it with true, the back arrow with nothing.
class XmlPreviewPage : public QWidget {
  Q_OBJECT
 public:
  explicit XmlPreviewPage(const Json& invoice, QWidget* parent = nullptr);

  QPushButton* saveButton() const { return save_; }
  // The goods lines drawn so far: a page at a time, the next once the entry below them
  // comes into view, so an invoice of thousands of lines opens at once.
  int itemsShown() const { return itemsShown_; }
  static constexpr int kItemPage = 50;

  // The text of a map value: "" for null or absent, a number as written.
  static QString textOf(const Json& map, const char* key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void drawMoreItems();

  QPushButton* save_;
  Json items_;
  QVBoxLayout* itemsLayout_ = nullptr;
  QPointer<QWidget> itemsMore_;
  int itemsShown_ = 0;
  bool itemsPagePending_ = false;
};

}  // namespace bills
