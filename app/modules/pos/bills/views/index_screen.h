#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "config/notify_back.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"
#include "modules/pos/widgets/list_selection.h"
#include "ui/route.h"

class ApiGoVatViewModel;
class ImportPdfViewModel;
class BillActionMenu;
class BillModel;
class BillViewModel;
class ExpandableCard;
class PagedCardList;
class QLabel;
class QPushButton;
class QToolButton;
class ResizableLeftMenu;

namespace bills {

class ApiGoBillViewModel;
class ImportFileViewModel;

// The invoice register ("/pos-bill"): invoices newest first, twenty a page, filtered by
// type (buy / sell) and by a range of months, with the sums of the filter; selection and
// deletion; the XML import with its preview; the stock-in form and the portal import.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  // The menu entries, in menu order.
  enum class BillAction { select, selectAll, deleteSelected, sync, importHtml, importXml, importPdf };

  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);
  ~IndexScreen() override;

  // The title of the invoice screens: "bill", "vat" and " VAT".
  static QString titleText();

  // Screen state, read by tests.
  bool isOnline = false;
  QString companyTaxCode;
  bool settingsLoaded = false;
  bool showLeftMenu = true;
  bool viewToggle = false;
  int year;
  int fromMonth;
  int toMonth;
  // The file choice of the XML import; a file dialog unless a test sets another.
  ImportXmlViewModel::FilePicker filePicker;
  // The file choices of the HTML upload and the PDF reading, likewise.
  ImportXmlViewModel::FilePicker htmlPicker;
  ImportXmlViewModel::FilePicker pdfPicker;

  const ListSelection& selection() const { return selection_; }
  const QList<ExpandableCard*>& cards() const;
  BillActionMenu* menu() const { return menu_; }
  PagedCardList* list() const { return list_; }
  QPushButton* typeButton(const QString& value) const;
  ApiGoVatViewModel* vatViewModel() const { return apiGoVatVM_; }

  // Menu actions wait while an import (HTML upload, XML or PDF reading) runs.
  void handleMenuAction(BillAction action);
  bool importRunning() const;
  void toggleSelection(int index);
  // A type button pressed: the highlighted one opens the period sheet, another filters.
  void pressType(const QString& value);
  void openPeriodSheet();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void afterFirstFrame();
  void reload();
  void sync();
  ExpandableCard* buildCard(int index);
  QWidget* buildBody(const BillModel& bill, QWidget* parent);
  void rebuildTypeButtons();
  void rebuildStats();
  void deleteSelected();
  void importXml();
  // The server download, the HTML upload and the PDF reading of the invoice list.
  void runSync();
  void runImportHtml();
  void runImportPdf();
  void showImportResult(const NotifyBack& result);
  void showImportBusy();

  BillViewModel* vm_;
  ImportXmlViewModel* importXmlVM_;
  ImportFileViewModel* importFileVM_;
  ApiGoBillViewModel* apiGoBillVM_;
  ImportPdfViewModel* importPdfVM_;
  ApiGoVatViewModel* apiGoVatVM_;
  BillActionMenu* menu_ = nullptr;
  ResizableLeftMenu* leftMenu_ = nullptr;
  QToolButton* viewToggle_ = nullptr;
  QPushButton* buyButton_ = nullptr;
  QPushButton* sellButton_ = nullptr;
  QWidget* importBusy_ = nullptr;
  PagedCardList* list_ = nullptr;
  QWidget* stats_ = nullptr;
  ListSelection selection_;
  bool firstFrameDone_ = false;
};

}  // namespace bills
