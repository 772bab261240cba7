#pragma once

#include <QPointer>
#include <QWidget>

#include "config/json.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"

class QPushButton;
class QVBoxLayout;

namespace bills {

// The invoice map of one e-invoice file, shown before it is stored. Pushed directly (it
// has no route name); "Lưu hóa đơn" closes it with true, the back arrow with nothing.
// The page keeps the invoice's shared handle: the map of thousands of goods lines is
// never copied on the UI thread.
class XmlPreviewPage : public QWidget {
  Q_OBJECT
 public:
  explicit XmlPreviewPage(XmlInvoice invoice, QWidget* parent = nullptr);

  QPushButton* saveButton() const { return save_; }
  // The goods lines drawn so far: a page at a time, the first once the page is on screen
  // and the next once the entry below them comes into view, so an invoice of thousands
  // of lines opens at once.
  int itemsShown() const { return itemsShown_; }
  static constexpr int kItemPage = 20;

  // The text of a map value: "" for null or absent, a number as written.
  static QString textOf(const Json& map, const char* key);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void drawMoreItems();

  QPushButton* save_;
  XmlInvoice invoice_;
  const Json* items_ = nullptr;  // the goods lines inside invoice_, or null
  QVBoxLayout* itemsLayout_ = nullptr;
  QPointer<QWidget> itemsMore_;
  int itemsShown_ = 0;
  int itemsTotal_ = 0;
  bool itemsPagePending_ = false;
  bool firstPagePending_ = false;
};

}  // namespace bills
