/*
 * The VAT invoice list draws BillViewModel's bills as a paged list of expandable cards, with a buy
 * and sell filter that opens a period sheet, a totals panel, and a menu for selection, deletion,
 * server sync and HTML, XML or PDF import. Every change of the bill view model calls sync, which
 * updates paging, type buttons and totals. Changes of the XML and PDF view models show or hide the
 * busy indicator. Loading waits for the first frame: afterFirstFrame reloads, reads the online
 * flag and tax code from the settings cache, and only then lets the panel show the final total and
 * VAT. Actions that store data end with reload.
 */
#include "modules/pos/bills/views/index_screen.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"
#include "modules/pos/bills/viewmodels/bill_view_model.h"
#include "modules/pos/bills/viewmodels/api_go_bill_view_model.h"
#include "modules/pos/bills/viewmodels/import_file_view_model.h"
#include "modules/pos/bills/viewmodels/import_pdf_view_model.h"
#include "modules/pos/bills/views/xml_preview_page.h"
#include "modules/pos/bills/widgets/bill_period_sheet.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/clear_layout.h"
#include "ui/file_dialogs.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace bills {
namespace {

// Blue for actions, red for deletion and sale arrows, green for purchase arrows, grey for idle
// icons.
const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kGreen(0x43, 0xa0, 0x47);
const QColor kGrey(0x42, 0x42, 0x42);

// An absent optional text shows as empty.
QString text(const RecordValue::OptText& value) { return value.value_or(QString()); }

// The VAT rate as a real number with at least one decimal: 10 -> "10.0", 8.25 -> "8.25".
QString rateText(double rate) {
  QString written = QString::number(rate, 'g', 15);
  // 'g' with 15 significant digits drops trailing zeros, so a whole rate gets ".0". An exponent
  // form is left alone: 0.00001 stays "1e-05".
  if (!written.contains(QLatin1Char('.')) && !written.contains(QLatin1Char('e'))) written += QStringLiteral(".0");
  return written;
}

QLabel* boldPair(const QString& key, const QString& value, QWidget* parent) {
  // Both parts are HTML-escaped because the label renders rich text. Only the key is translated.
  auto* label = new QLabel(QStringLiteral("<b>%1</b> %2").arg(translate(key).toHtmlEscaped(), value.toHtmlEscaped()), parent);
  label->setTextFormat(Qt::RichText);
  return label;
}

QString typeButtonStyle(bool highlighted) {
  // The chosen type is a blue, bold pill; the other is grey.
  return highlighted ? QStringLiteral("QPushButton { background: #1976d2; color: white; font-weight: bold; border: none; "
                                      "border-radius: 16px; padding: 6px 14px; }")
                     : QStringLiteral("QPushButton { background: #eeeeee; color: #212121; border: none; "
                                      "border-radius: 16px; padding: 6px 14px; }");
}

}  // namespace

// The year and both months start at the current month, so the period sheet first opens on this
// month alone. Four view models come from the route context. The VAT one is made here as a child,
// and the destructor disposes of it.
IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent),
      year(QDate::currentDate().year()),
      fromMonth(QDate::currentDate().month()),
      toMonth(QDate::currentDate().month()),
      vm_(ctx.read<BillViewModel>()),
      importXmlVM_(ctx.read<ImportXmlViewModel>()),
      importFileVM_(ctx.read<ImportFileViewModel>()),
      apiGoBillVM_(ctx.read<ApiGoBillViewModel>()),
      importPdfVM_(ctx.read<ImportPdfViewModel>()),
      apiGoVatVM_(new ApiGoVatViewModel(this)) {
  setObjectName(QStringLiteral("billIndexScreen"));
  // Each picker opens a file dialog for one invoice format. The view models call it when they need
  // a file.
  filePicker = [this]() -> std::optional<QString> {
    return FileDialogs::openFile(this, FileDialogs::Files::InvoiceXml, translate(QStringLiteral("import_xml")),
                                 QStringLiteral("XML (*.xml)"));
  };
  htmlPicker = [this]() -> std::optional<QString> {
    return FileDialogs::openFile(this, FileDialogs::Files::InvoiceHtml, translate(QStringLiteral("import_html")),
                                 QStringLiteral("HTML (*.html *.htm)"));
  };
  pdfPicker = [this]() -> std::optional<QString> {
    return FileDialogs::openFile(this, FileDialogs::Files::InvoicePdf, translate(QStringLiteral("import_pdf")),
                                 QStringLiteral("PDF (*.pdf)"));
  };
  // The VAT view model's messages answer the cards' update buttons. Each message shows a snack
  // bar, and a success also reloads the list.
  connect(apiGoVatVM_, &ApiGoVatViewModel::message, this, [this](const NotifyBack& value) {
    UIHelpers::showSnackBar(this, value.status, value.message);
    if (value.status) reload();
  });

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  auto* appBar = new AppBar(titleText(), this);
  appBar->setTitleCentered(true);
  // Menu entries map to BillAction values, and every choice goes through handleMenuAction, which
  // blocks them all while an import runs.
  menu_ = BillActionMenu::create<BillAction>(
      {{BillAction::select, QStringLiteral("select"), AppIcon::CheckBox},
       {BillAction::selectAll, QStringLiteral("select_all"), AppIcon::SelectAll},
       {BillAction::deleteSelected, QStringLiteral("delete_selected"), AppIcon::Delete, kRed, true},
       {BillAction::sync, QStringLiteral("data_synchronization"), AppIcon::Cloud},
       {BillAction::importHtml, QStringLiteral("import_html"), AppIcon::Code},
       {BillAction::importXml, QStringLiteral("import_xml"), AppIcon::Upload},
       {BillAction::importPdf, QStringLiteral("import_pdf"), AppIcon::Picture}},
      [this](BillAction action) { handleMenuAction(action); }, appBar);
  appBar->addAction(menu_);
  root->addWidget(appBar);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  // The close callback hides the left menu and clears showLeftMenu.
  leftMenu_ = new ResizableLeftMenu(50, 100, [this] {
    showLeftMenu = false;
    leftMenu_->hide();
  });
  body->addWidget(leftMenu_);
  body->addWidget(ListParts::verticalDivider(this));

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(4);
  // The tool row scrolls sideways on a narrow window.
  auto* toolScroll = new QScrollArea(this);
  toolScroll->setFrameShape(QFrame::NoFrame);
  toolScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  toolScroll->setWidgetResizable(true);
  // 52 pixels: one row of buttons plus the 4-pixel top and bottom margins.
  toolScroll->setFixedHeight(52);
  auto* tools = new QWidget(toolScroll);
  auto* toolRow = new QHBoxLayout(tools);
  toolRow->setContentsMargins(8, 4, 8, 4);
  viewToggle_ = ListRowParts::iconButton(AppIcon::ListView, kGrey, QString(), "viewToggleButton", tools);
  viewToggle_->setToolTip(QStringLiteral("Hiện giỏ hàng"));
  // Switches the icon and tooltip between the two view states and flips viewToggle.
  connect(viewToggle_, &QToolButton::clicked, this, [this] {
    viewToggle = !viewToggle;
    viewToggle_->setIcon(AppIcons::icon(viewToggle ? AppIcon::HeadlineView : AppIcon::ListView, viewToggle ? kBlue : kGrey));
    viewToggle_->setToolTip(viewToggle ? QStringLiteral("Hiện sản phẩm") : QStringLiteral("Hiện giỏ hàng"));
  });
  toolRow->addWidget(viewToggle_);
  buyButton_ = new QPushButton(translate(QStringLiteral("buy")), tools);
  buyButton_->setObjectName(QStringLiteral("buyTypeButton"));
  sellButton_ = new QPushButton(translate(QStringLiteral("sell")), tools);
  sellButton_->setObjectName(QStringLiteral("sellTypeButton"));
  // Buy filters on "in", sell on "out". pressType opens the period sheet when the pressed type is
  // the current one.
  connect(buyButton_, &QPushButton::clicked, this, [this] { pressType(QStringLiteral("in")); });
  connect(sellButton_, &QPushButton::clicked, this, [this] { pressType(QStringLiteral("out")); });
  toolRow->addWidget(buyButton_);
  toolRow->addWidget(sellButton_);
  auto* add = ListRowParts::iconButton(AppIcon::AddCircle, kBlue, QStringLiteral("stock_in"), "addBillButton", tools);
  connect(add, &QToolButton::clicked, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->pushNamed(QStringLiteral("/pos-bill-add"));
  });
  toolRow->addWidget(add);
  auto* download = ListRowParts::iconButton(AppIcon::Download, kBlue, QString(), "importAutoButton", tools);
  download->setToolTip(QStringLiteral("Tải Hóa Đơn Tự Động"));
  connect(download, &QToolButton::clicked, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->pushNamed(QStringLiteral("/pos-bill-import-auto"));
  });
  toolRow->addWidget(download);
  toolRow->addStretch();
  toolScroll->setWidget(tools);
  column->addWidget(toolScroll);

  // An XML or PDF invoice being read or stored on a worker: shown above the list while
  // the menu waits.
  importBusy_ = UIHelpers::loadingIndicator(QStringLiteral("Đang đọc hóa đơn…"), this);
  importBusy_->setObjectName(QStringLiteral("importBusyIndicator"));
  // Hidden until showImportBusy sees an XML or PDF read running. The HTML import also blocks the
  // menu but never shows this indicator.
  importBusy_->setVisible(false);
  column->addWidget(importBusy_, 0, Qt::AlignHCenter);

  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("billList"));
  // More rows are asked for only while no load runs and the view model reports more.
  list_->canLoadMore = [this] { return !vm_->isLoading() && vm_->hasMore; };
  list_->onLoadMore = [this] { vm_->loadMore(); };
  // Rows are keyed by local id, 0 when there is none. Cards are built through buildCard.
  list_->setRows(vm_->bills, [](const BillModel& b) { return b.id.value_or(0); }, [this](int i) { return buildCard(i); });
  list_->setSelection(&selection_, [this](int i) {
    const BillModel& bill = vm_->bills.at(i);
    // The backend id goes along only when RecordValue::hasId accepts it, so a bill never sent to
    // the server is deleted by local id alone.
    return ListSelection::Ids{bill.id, RecordValue::hasId(bill.idBackend) ? bill.idBackend : std::nullopt};
  });
  column->addWidget(list_, 1);

  stats_ = new QFrame(this);
  stats_->setObjectName(QStringLiteral("billStatsPanel"));
  stats_->setStyleSheet(QStringLiteral("#billStatsPanel { background: #263238; border-top-left-radius: 16px; "
                                       "border-top-right-radius: 16px; } QLabel { color: white; }"));
  new QVBoxLayout(stats_);
  column->addWidget(stats_);
  body->addLayout(column, 1);
  root->addLayout(body, 1);

  // Bill changes refresh the list, buttons and totals. XML import changes also rebuild the totals.
  connect(vm_, &ViewModel::changed, this, &IndexScreen::sync);
  connect(importXmlVM_, &ViewModel::changed, this, &IndexScreen::rebuildStats);
  connect(importXmlVM_, &ViewModel::changed, this, &IndexScreen::showImportBusy);
  connect(importPdfVM_, &ViewModel::changed, this, &IndexScreen::showImportBusy);
  rebuildTypeButtons();
  rebuildStats();
  // Paging starts from the view model's hasMore before any load.
  list_->setPaging(vm_->hasMore, true);
}

// The VAT view model is disposed here. As a child it is deleted later with the screen.
IndexScreen::~IndexScreen() { apiGoVatVM_->dispose(); }

QPushButton* IndexScreen::typeButton(const QString& value) const {
  // Any value other than "in" maps to the sell button.
  return value == QLatin1String("in") ? buyButton_ : sellButton_;
}

void IndexScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show schedules afterFirstFrame.
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  QTimer::singleShot(0, this, &IndexScreen::afterFirstFrame);
}

void IndexScreen::afterFirstFrame() {
  // reload only queues the load, so the settings below are read synchronously before the results
  // arrive. settingsLoaded then turns on the final total and VAT figures in the panel.
  reload();
  loadSettingsCache();
  isOnline = getBoolSetting(QStringLiteral("is_online"));
  companyTaxCode = getSettingSync(QStringLiteral("company_tax_code"));
  // The menu shows the online state, and deleteSelected passes the same flag to the view model.
  menu_->setOnline(isOnline);
  settingsLoaded = true;
  rebuildStats();
}

// Called after every stored change. The load runs from vm_'s event loop and is dropped if vm_ is
// gone.
void IndexScreen::reload() {
  // The cards are built anew even when the same invoices come back (their values may not).
  list_->rebuildAfterLoad();
  // A separate task: the caller (a result handler, a menu) finishes first.
  QTimer::singleShot(0, vm_, [vm = vm_] { vm->loadDatas(); });
}

void IndexScreen::sync() {
  // Runs on every change of vm_, so the list, the type buttons and the panel follow each load.
  list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore);
  rebuildTypeButtons();
  rebuildStats();
}

const QList<ExpandableCard*>& IndexScreen::cards() const { return list_->cards(); }

ExpandableCard* IndexScreen::buildCard(int index) {
  const BillModel& bill = vm_->bills[index];
  auto* head = new QWidget;
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  // The leading mark shows a checkbox state in selection mode and toggles that row when tapped.
  row->addWidget(ListRowParts::leadingMark(selection_.isSelectionMode, selection_.isSelected(bill.id),
                                           bill.id.value_or(0), head, [this, index] { toggleSelection(index); }));
  auto* title = new ElidedLabel(text(bill.name) + QStringLiteral(" (") + formatMoney(bill.finalTotal) + QStringLiteral(")"),
                                head);
  title->setObjectName(QStringLiteral("billTitle"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  row->addWidget(title, 1);
  // Any type other than "in", including none, draws the red up arrow of a sale.
  const bool purchase = bill.type.value_or(QString()) == QLatin1String("in");
  auto* arrow = new QLabel(head);
  arrow->setObjectName(purchase ? QStringLiteral("inArrow") : QStringLiteral("outArrow"));
  arrow->setPixmap(AppIcons::pixmap(purchase ? AppIcon::ArrowDown : AppIcon::ArrowUp, purchase ? kGreen : kRed, 16));
  row->addWidget(arrow);

  // The body is built when the card first opens, from the invoice as it was loaded.
  auto* card = new ExpandableCard(head, [this, bill]() -> QWidget* { return buildBody(bill, nullptr); });
  card->setObjectName(QStringLiteral("billCard"));
  return card;
}

QWidget* IndexScreen::buildBody(const BillModel& bill, QWidget* parent) {
  auto* body = new QWidget(parent);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(8, 4, 8, 4);
  column->addWidget(boldPair(QStringLiteral("total"), formatMoney(bill.total), body));
  // Example: a vatPercent of 8 with 800 of VAT reads "8.0% " followed by the formatted 800.
  auto* vat = new QLabel(translate(QStringLiteral("vat")) + QStringLiteral(": ") + rateText(bill.vatPercent) +
                             QStringLiteral("% ") + formatMoney(bill.vatAmount),
                         body);
  vat->setObjectName(QStringLiteral("vatLine"));
  column->addWidget(vat);
  column->addWidget(boldPair(QStringLiteral("final_total"), formatMoney(bill.finalTotal), body));
  auto* numbers = new QLabel(text(bill.invoiceNo) + QStringLiteral(" - ") + text(bill.invoiceCode), body);
  numbers->setObjectName(QStringLiteral("invoiceNumberLine"));
  column->addWidget(numbers);

  auto* taxRow = new QHBoxLayout;
  auto* tax = new QLabel(text(bill.maCqThue), body);
  tax->setObjectName(QStringLiteral("taxCodeLine"));
  taxRow->addWidget(tax, 1);
  // The update button appears only when the bill has a cart. It sends the bill id, cart id and
  // status to ApiGoVatViewModel::getEnd, whose message leads to a snack bar and, on success, a
  // reload.
  if (bill.cartId) {
    auto* update = ListRowParts::iconButton(AppIcon::Restart, kBlue, QStringLiteral("update"), "updateInvoiceButton", body);
    const qint64 billId = bill.id.value_or(0);
    const qint64 cartId = *bill.cartId;
    const QString status = text(bill.status);
    connect(update, &QToolButton::clicked, this,
            [this, billId, cartId, status] { apiGoVatVM_->getEnd(billId, cartId, status); });
    taxRow->addWidget(update);
  }
  column->addLayout(taxRow);

  // The customer line shows only for a sale that has both a guest id and a guest name.
  if (bill.type.value_or(QString()) == QLatin1String("out") && bill.guestId && bill.guestName) {
    auto* customer = boldPair(QStringLiteral("guest"), *bill.guestName, body);
    customer->setObjectName(QStringLiteral("guestLine"));
    column->addWidget(customer);
  }

  column->addWidget(ListRowParts::divider(body));
  auto* footer = new QHBoxLayout;
  footer->addWidget(new QLabel(QStringLiteral("🕒 ") + translate(QStringLiteral("create")) + QStringLiteral(":  ") +
                                   formatDate(bill.createdAt ? QVariant(*bill.createdAt) : QVariant()),
                               body),
                    1);
  auto* view = ListRowParts::iconButton(AppIcon::Eye, kBlue, QStringLiteral("view"), "viewCartButton", body);
  // The cart id is null when the bill has none. It is passed to the cart route with sentInvoice
  // false.
  const QVariant cartId = bill.cartId ? QVariant(*bill.cartId) : QVariant();
  connect(view, &QToolButton::clicked, this, [this, cartId] {
    if (Navigator* navigator = Navigator::of(this))
      navigator->pushNamed(QStringLiteral("/pos-cart"), {{QStringLiteral("cartId"), cartId},
                                                         {QStringLiteral("sentInvoice"), false}});
  });
  footer->addWidget(view);
  // Printing an invoice is not offered yet: the button is shown and does nothing.
  footer->addWidget(ListRowParts::iconButton(AppIcon::Printer, kGrey, QStringLiteral("print"), "printBillButton", body));
  auto* edit = new QPushButton(translate(QStringLiteral("edit")), body);
  edit->setObjectName(QStringLiteral("editBillButton"));
  // The whole bill is wrapped as a QVariant for the route argument.
  const QVariant record = QVariant::fromValue(bill);
  connect(edit, &QPushButton::clicked, this, [this, record] {
    // No screen is registered under this name: the navigator shows its page for an
    // unknown route.
    if (Navigator* navigator = Navigator::of(this))
      navigator->pushNamed(QStringLiteral("/pos-bill-detail"), {{QStringLiteral("record"), record}});
  });
  footer->addWidget(edit);
  column->addLayout(footer);
  return body;
}

void IndexScreen::toggleSelection(int index) { list_->toggle(index); }

// The highlight follows vm_->statusLabel. The "highlighted" property is invalid at first, so the
// first call always styles both buttons.
void IndexScreen::rebuildTypeButtons() {
  for (QPushButton* button : {buyButton_, sellButton_}) {
    const QString value = button == buyButton_ ? QStringLiteral("in") : QStringLiteral("out");
    const bool highlighted = vm_->statusLabel == value;
    // Restyled only when the chosen type changed: every load notifies twice.
    if (button->property("highlighted").isValid() && button->property("highlighted").toBool() == highlighted) continue;
    button->setProperty("highlighted", highlighted);
    button->setStyleSheet(typeButtonStyle(highlighted));
    button->setIcon(highlighted ? AppIcons::icon(AppIcon::ChevronDown, Qt::white) : QIcon());
  }
}

void IndexScreen::pressType(const QString& value) {
  // Pressing the type already chosen opens the period sheet. Example: with "in" active, Buy opens
  // the sheet and Sell calls setFilterStatus("out", "out").
  if (vm_->statusLabel == value) return openPeriodSheet();
  vm_->setFilterStatus(value, value);
}

void IndexScreen::openPeriodSheet() {
  // The sheet answers with months and year. These are kept so the sheet reopens on them, then
  // applied as the time filter.
  BillPeriodSheet::show(this, year, fromMonth, toMonth, [this](int from, int to, int chosenYear) {
    fromMonth = from;
    toMonth = to;
    year = chosenYear;
    vm_->setTimeFilterRange(from, to, chosenYear);
  });
}

void IndexScreen::rebuildStats() {
  // The panel's layout is the QVBoxLayout made in the constructor. It is emptied and refilled on
  // every call.
  QLayout* layout = stats_->layout();
  clearLayout(layout);
  auto* box = static_cast<QVBoxLayout*>(layout);
  box->setContentsMargins(16, 10, 16, 10);
  // The period shows only once vm_ supplies displayFrom.
  if (!vm_->displayFrom.isEmpty()) {
    auto* period = new QLabel(QStringLiteral("📅 ") + vm_->displayFrom + QStringLiteral("  ➔  ") + vm_->displayTo, stats_);
    period->setObjectName(QStringLiteral("periodLabel"));
    box->addWidget(period);
  }
  // The final total and total VAT wait for afterFirstFrame, and the total without VAT always
  // shows.
  if (settingsLoaded) {
    auto* final = new QLabel(QStringLiteral("%1 <span style='font-size:20px; font-weight:bold'>%2</span>")
                                 .arg(translate(QStringLiteral("final_total")).toHtmlEscaped(),
                                      formatMoney(vm_->finalTotal).toHtmlEscaped()),
                             stats_);
    final->setObjectName(QStringLiteral("finalTotalFigure"));
    box->addWidget(final);
  }
  auto* line = new QFrame(stats_);
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: #546e7a;"));
  box->addWidget(line);
  auto* row = new QHBoxLayout;
  auto* total = new QLabel(translate(QStringLiteral("total_no_vat")) + QStringLiteral(": ") + formatMoney(vm_->total), stats_);
  total->setObjectName(QStringLiteral("totalFigure"));
  row->addWidget(total);
  if (settingsLoaded) {
    auto* vat = new QLabel(translate(QStringLiteral("total_vat")) + QStringLiteral(": ") + formatMoney(vm_->totalVatAmount),
                           stats_);
    vat->setObjectName(QStringLiteral("totalVatFigure"));
    row->addWidget(vat);
  }
  box->addLayout(row);
}

QString IndexScreen::titleText() {
  // Two translated keys, then a literal " VAT".
  return translate(QStringLiteral("bill")) + QStringLiteral(" ") + translate(QStringLiteral("vat")) + QStringLiteral(" VAT");
}

bool IndexScreen::importRunning() const {
  // Also counts the HTML import, whose flag is a field rather than a method.
  return importFileVM_->isLoading || importXmlVM_->isLoading() || importPdfVM_->isLoading();
}

void IndexScreen::showImportBusy() { importBusy_->setVisible(importXmlVM_->isLoading() || importPdfVM_->isLoading()); }

void IndexScreen::handleMenuAction(BillAction action) {
  // One import at a time (HTML upload, XML or PDF reading): the menu waits for it.
  if (importRunning()) return;
  switch (action) {
    case BillAction::select:
      return list_->startSelecting();
    case BillAction::selectAll:
      list_->startSelecting();
      // The next turn: the rows loaded by then are the ones selected.
      QTimer::singleShot(0, list_, &PagedCardList::selectAll);
      return;
    case BillAction::deleteSelected:
      // With nothing selected the action is ignored. Otherwise deletion starts from the event
      // loop, after this handler returns.
      if (selection_.selectedIds.isEmpty()) return;
      QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      return;
    case BillAction::sync:
      return runSync();
    case BillAction::importHtml:
      return runImportHtml();
    case BillAction::importXml:
      return importXml();
    case BillAction::importPdf:
      return runImportPdf();
  }
}

void IndexScreen::deleteSelected() {
  // A confirmation that names the count comes first. After agreement, deleteMultiple gets the
  // online flag and both id lists. The selection is cleared whatever the result, and only a
  // success reloads.
  ListRowParts::confirmDelete(this, selection_.selectedIds.size()).then(this, [this](bool agreed) {
    if (!agreed) return;
    vm_->deleteMultiple(isOnline, selection_.ids(), selection_.backendIds()).then(this, [this](const NotifyBack& result) {
      UIHelpers::showSnackBar(this, result);
      list_->clearSelection();
      if (result.status) reload();
    });
  });
}

void IndexScreen::importXml() {
  // The flow is: pick and read a file, preview it, and on a true answer store it with the view
  // model's tax code.
  importXmlVM_->selectFile(filePicker).then(this, [this](const NotifyBack& picked) {
    if (!picked.status) {
      // No choice, or no dialog, is no news; a file that could not be read is.
      const bool quiet =
          picked.message == QLatin1String("no_file_selected") || picked.message == QLatin1String("not_support");
      if (!quiet) UIHelpers::showSnackBar(this, picked);
      return;
    }
    Navigator* navigator = Navigator::of(this);
    if (!navigator) return;
    // The parsed invoice is copied into the preview page and the save callback.
    const XmlInvoice invoice = picked.data.value<XmlInvoice>();
    navigator
        ->push([invoice](RouteContext&) -> QWidget* { return new XmlPreviewPage(invoice); },
               QStringLiteral("xml-preview"))
        .then(this, [this, invoice](const QVariant& answer) {
          if (!answer.toBool()) return;
          // The list reloads after the save whether or not it succeeded, and the result shows as a
          // snack bar.
          importXmlVM_->saveBill(importXmlVM_->companyTaxCode, invoice).then(this, [this](const NotifyBack& saved) {
            reload();
            UIHelpers::showSnackBar(this, saved);
          });
        });
  });
}

// The answers of the server land only while the screen is shown (the context ends them).
void IndexScreen::runSync() {
  // The result reloads the list on success and always shows a snack bar.
  apiGoBillVM_->sysDowload().then(this, [this](const NotifyBack& result) { showImportResult(result); });
}

void IndexScreen::runImportHtml() {
  importFileVM_->importHtml(isOnline, companyTaxCode, htmlPicker).then(this, [this](const NotifyBack& result) {
    showImportResult(result);
  });
}

void IndexScreen::showImportResult(const NotifyBack& result) {
  // The reload is queued before the message shows.
  if (result.status) reload();
  UIHelpers::showSnackBar(this, result);
}

void IndexScreen::runImportPdf() {
  // The PDF import only reports its result, and the list is not reloaded here.
  importPdfVM_->selectFile(pdfPicker).then(this, [this](const NotifyBack& result) {
    UIHelpers::showSnackBar(this, result);
  });
}

}  // namespace bills
