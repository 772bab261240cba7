/*
 * Builds the print template list screen: an app bar with a selection menu, a search bar whose add
 * button opens the creation sheet, a row of printer pickers, and a paged card list fed by
 * ListPrintViewModel. The view model holds the items and paging state, and each of its changed
 * signals calls redraw, which syncs the list to the current page. The first load waits for
 * initSettings, queued to run once construction is done, so the online flag is read before any
 * card is built. Deletes, sample generation and editor returns all end in reload, which readies
 * the list to rebuild before asking the view model to load again.
 */
#include "modules/pos/prints/views/index_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/guest/widgets/sheet_push.h"
#include "modules/pos/prints/models/printer_device.h"
#include "modules/pos/prints/viewmodels/list_print_view_model.h"
#include "modules/pos/prints/widgets/button_action_scan_bluetooth.h"
#include "modules/pos/prints/widgets/button_action_windows.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace prints {
namespace {
// kRed colours the delete-selected menu entry and kDark the edit icon on each card.
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kDark(0x42, 0x42, 0x42);
}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<ListPrintViewModel>()) {
  setObjectName(QStringLiteral("printIndexScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* appBar = new AppBar(translate(QStringLiteral("print_template")), this);
  menu_ = BillActionMenu::create<BillAction>(
      {{BillAction::select, QStringLiteral("select"), AppIcon::CheckBox},
       {BillAction::selectAll, QStringLiteral("select_all"), AppIcon::SelectAll},
       {BillAction::deleteSelected, QStringLiteral("delete_selected"), AppIcon::Delete, kRed, true}},
      [this](BillAction action) { handleMenuAction(action); }, appBar);
  appBar->addAction(menu_);
  column->addWidget(appBar);

  auto* searchBar = new ListSearchBar(QStringLiteral("input_name_or_sku"), QStringLiteral("create_print_template"), this);
  search_ = searchBar->field();
  // A "keyword" route argument prefills the search field only when it holds a string; any other
  // type leaves the field empty.
  const QVariant keyword = ctx.argument(QStringLiteral("keyword"));
  if (keyword.typeId() == QMetaType::QString) search_->setText(keyword.toString());
  connect(searchBar->addButton(), &QToolButton::clicked, this, [this] { openCreateSheet(); });
  // Searching runs only on the button press, with the text trimmed, so "  abc " searches for
  // "abc".
  connect(searchBar->searchButton(), &QToolButton::clicked, this, [this] { vm_->loadDatas(search_->text().trimmed()); });
  column->addWidget(searchBar);

  auto* printers = new QWidget(this);
  printers->setObjectName(QStringLiteral("printerRow"));
  auto* printerRow = new QHBoxLayout(printers);
  printerRow->setContentsMargins(12, 4, 12, 8);
  printerRow->setSpacing(16);
  // Product label slot gets both a Bluetooth scan and a USB picker; the sale slot gets only a USB
  // picker.
  printerRow->addWidget(new ButtonActionScanBluetooth(PrinterStorage::kProductLabel, printers));
  printerRow->addWidget(new ButtonActionWindows(PrinterStorage::kProductLabel, printers));
  printerRow->addWidget(new ButtonActionWindows(PrinterStorage::kSale, printers));
  printerRow->addStretch();
  column->addWidget(printers);

  list_ = new PagedCardList(this);
  // More pages are requested only while the view model reports more and no load is running, so
  // scrolling during a load does not start a second one.
  list_->canLoadMore = [this] { return vm_->hasMore && !vm_->isLoading(); };
  list_->onLoadMore = [this] { vm_->loadMore(); };
  // Rows are keyed by local id, with 0 standing for a template that has none, and each card is
  // built by buildCard from its row index.
  list_->setRows(vm_->items, [](const PrintTemplateModel& t) { return t.id.value_or(0); }, [this](int i) { return buildCard(i); });
  // Templates are selected by their local id alone.
  list_->setSelection(&selection_, [this](int i) { return ListSelection::Ids{vm_->items.at(i).id, std::nullopt}; });
  column->addWidget(list_, 1);

  connect(vm_, &ViewModel::changed, this, &IndexScreen::redraw);
  QTimer::singleShot(0, this, &IndexScreen::initSettings);
}

void IndexScreen::initSettings() {
  loadSettingsCache();
  // Read before the first load so cards built from its results already know whether to show the
  // cloud icon.
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  vm_->loadDatas();
}

QString IndexScreen::sizeText(const std::optional<qint64>& width, const std::optional<qint64>& height) {
  // Example: width 50 and height 30 give "50 x 30 mm"; a width of 0 or a missing height gives an
  // empty string.
  if (!width || !height || *width < 1 || *height < 1) return {};
  return QStringLiteral("%1 x %2 mm").arg(*width).arg(*height);
}

void IndexScreen::redraw() {
  // A reload of the same templates (an edited name, a new default) draws them anew.
  list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore);
}

const QList<ExpandableCard*>& IndexScreen::cards() const { return list_->cards(); }

// The head is built at once: selection mark, title, a cloud icon only when online, and a badge
// only for the default template.
ExpandableCard* IndexScreen::buildCard(int index) {
  const PrintTemplateModel& t = vm_->items[index];
  const qint64 id = t.id.value_or(0);
  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(8);
  headRow->addWidget(ListRowParts::leadingMark(selection_.isSelectionMode, selection_.isSelected(t.id), id, head,
                                               [this, index] { toggleSelection(index); }));
  auto* title = new ElidedLabel(t.name + QStringLiteral("  "), head);
  title->setObjectName(QStringLiteral("titleLabel"));
  ListRowParts::setTextColor(title, QColor(0x21, 0x21, 0x21), true);
  headRow->addWidget(title, 1);
  if (isOnline_) headRow->addWidget(new CloudIcon(t.synced == 1, head));
  // A missing isDefault counts as 0, so only an explicit 1 shows the badge.
  if (t.isDefault.value_or(0) == 1) {
    auto* badge = new QLabel(translate(QStringLiteral("default_on")), head);
    badge->setObjectName(QStringLiteral("defaultBadge"));
    badge->setStyleSheet(QStringLiteral("color: white; background: #1976d2; border-radius: 4px;"
                                        " padding: 0 4px; font-size: 11px;"));
    headRow->addWidget(badge, 0, Qt::AlignVCenter);
  }

  // The edit panel is built when the card first opens.
  auto makeBody = [this, t, id]() -> QWidget* {
    // editPanel hands back its row layout through bodyRow, which the lines below fill with size,
    // type and the edit button.
    QHBoxLayout* bodyRow = nullptr;
    QWidget* body = ListRowParts::editPanel(bodyRow);
    auto* size = new QLabel(sizeText(t.width, t.height), body);
    size->setObjectName(QStringLiteral("sizeLabel"));
    bodyRow->addWidget(size);
    auto* type = new QLabel(translate(t.type), body);
    type->setObjectName(QStringLiteral("typeLabel"));
    ListRowParts::setTextColor(type, QColor(0x75, 0x75, 0x75));
    bodyRow->addWidget(type);
    bodyRow->addStretch();
    auto* edit = ListRowParts::iconButton(AppIcon::Edit, kDark, QStringLiteral("edit"), "editButton", body);
    // The editor receives the template's type and its local id, 0 when the template has none.
    const QVariantMap arguments{{QStringLiteral("type"), t.type}, {QStringLiteral("printId"), id}};
    connect(edit, &QToolButton::clicked, this, [this, arguments] { openEditor(arguments); });
    bodyRow->addWidget(edit);
    return body;
  };
  return new ExpandableCard(head, makeBody);
}

void IndexScreen::toggleSelection(int index) { list_->toggle(index); }

void IndexScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::select:
      return list_->startSelecting();
    case BillAction::selectAll:
      return list_->selectAll();
    case BillAction::deleteSelected:
      // With nothing selected the delete entry does nothing and no question is asked.
      if (selection_.selectedIds.isEmpty()) return;
      // The question opens once the menu has closed.
      QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      return;
  }
}

void IndexScreen::deleteSelected() {
  // On agreement the selected ids are deleted and the result shown; the selection is cleared
  // whether or not the delete succeeded, but the list reloads only on success.
  ListRowParts::confirmDelete(this, selection_.selectedIds.size()).then(this, [this](bool agreed) {
    if (!agreed) return;
    const NotifyBack result = vm_->deleteMultiple(selection_.ids());
    UIHelpers::showSnackBar(this, result);
    list_->clearSelection();
    if (result.status) reload();
  });
}

void IndexScreen::reload() {
  // The list is readied to rebuild before the load starts, so the changed signal that the load
  // triggers redraws the fresh rows.
  list_->rebuildAfterLoad();
  vm_->loadDatas();
}

void IndexScreen::openEditor(const QVariantMap& arguments) {
  // The pushed route's result goes to onEditResult with reload as its follow-up.
  ListParts::onEditResult(this, Navigator::of(this)->pushNamed(QStringLiteral("/pos-print-add"), arguments),
                          [this] { reload(); });
}

void IndexScreen::generateSamples() {
  // Same pattern as a delete: show the result, reload only when its status is true.
  const NotifyBack result = vm_->createSampleTemplates();
  UIHelpers::showSnackBar(this, result);
  if (result.status) reload();
}

QWidget* IndexScreen::openCreateSheet() {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("createTemplateSheet"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 16);
  auto* title = new QLabel(translate(QStringLiteral("create_template_options")), content);
  title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  column->addWidget(title);
  // Each entry is a flat, left-aligned button added to the sheet's column; the lambda captures
  // content and column by reference and is used only within this function.
  const auto entry = [&](const QString& text, const char* name) {
    auto* button = new QPushButton(text, content);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 10px;"));
    column->addWidget(button);
    return button;
  };
  QPushButton* label = entry(translate(QStringLiteral("print_product_label")), "productLabelEntry");
  QPushButton* receipt = entry(translate(QStringLiteral("print_sales_receipt")), "salesReceiptEntry");
  QPushButton* samples = entry(QStringLiteral("Gen Auto"), "genAutoEntry");
  BottomSheet* sheet = BottomSheet::show(this, content);
  // The label entry closes the sheet before opening the editor; the samples entry below leaves the
  // sheet open.
  connect(label, &QPushButton::clicked, this, [this, sheet] {
    sheet->close();
    openEditor({{QStringLiteral("type"), QStringLiteral("product_label")}});
  });
  // The sheet stays open: it steps aside while the editor is shown and is back after it.
  connect(receipt, &QPushButton::clicked, this, [this, receipt] {
    ListParts::onEditResult(
        this, GuestSheets::pushFrom(receipt, QStringLiteral("/pos-print-add"), {{QStringLiteral("type"), QStringLiteral("sales_receipt")}}),
        [this] { reload(); });
  });
  connect(samples, &QPushButton::clicked, this, &IndexScreen::generateSamples);
  // Returns the sheet's content, not the sheet.
  return content;
}

}  // namespace prints
