/*
 * Builds the stock list screen and drives it from a shared StockViewModel: every model change
 * re-syncs the summary and hands the current page to the PagedCardList. The list builds a card per
 * row through buildCard and asks for further pages while the model has more and is idle. Each
 * reload here first calls rebuildAfterLoad on the list, then starts a model load. The toolbar and
 * the search bar take turns in the same spot, and the summary stays hidden until the analytics
 * chip is tapped. Menu actions, the sort menu and the row buttons end in a reload of the first
 * page once their work or the opened route answers.
 */
#include "modules/pos/stocks/views/index_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "modules/pos/stocks/viewmodels/api_go_stock_view_model.h"
#include "modules/pos/stocks/viewmodels/stock_view_model.h"
#include "modules/pos/stocks/views/stock_row_body.h"
#include "modules/pos/stocks/widgets/summary_card.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace stocks {
namespace {

const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kGreen(0x4c, 0xaf, 0x50);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kGrey(0x9e, 0x9e, 0x9e);
const QColor kDark(0x42, 0x42, 0x42);


// A toolbar button: icon and label on a light chip.
QToolButton* chip(AppIcon icon, const QString& labelKey, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(AppIcons::icon(icon, kBlue));
  button->setText(translate(labelKey));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setStyleSheet(QStringLiteral("QToolButton { background: #eeeeee; border-radius: 6px; padding: 6px 10px; }"));
  return button;
}

// A row's key in the shown list; low-stock rows have no local id and go by their variant.
qint64 keyOf(const InventoryMovementModel& row) {
  // Rows with a local id key by it; the others key by their variant as -(variantId + 1), so
  // variant 7 gives -8 and a row with neither gives -1.
  return row.id ? *row.id : -row.variantId.value_or(0) - 1;
}

}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<StockViewModel>()) {
  setObjectName(QStringLiteral("stockIndexScreen"));
  const QVariant alert = ctx.argument(QStringLiteral("isAlert"));
  // Only a real boolean true turns the low-stock opening on; a missing argument or a value of any
  // other type leaves it off.
  isAlert_ = alert.typeId() == QMetaType::Bool && alert.toBool();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  appBar_ = new AppBar(translate(QStringLiteral("stock_index")), this);
  // The entries appear in this order, and the handler gets the chosen enum value back.
  menu_ = BillActionMenu::create<BillAction>(
      {{BillAction::select, QStringLiteral("select"), AppIcon::CheckBox},
       {BillAction::selectAll, QStringLiteral("select_all"), AppIcon::SelectAll},
       {BillAction::deleteSelected, QStringLiteral("delete_selected"), AppIcon::Delete, kRed, true},
       {BillAction::inventoryLog, QStringLiteral("inventory_log"), AppIcon::Clock},
       {BillAction::sync, QStringLiteral("data_synchronization"), AppIcon::Download, {}, false, true},
       {BillAction::uploadToServe, QStringLiteral("upload_to_serve"), AppIcon::Upload, {}, false, true}},
      [this](BillAction action) { handleMenuAction(action); }, appBar_);
  appBar_->addAction(menu_);
  column->addWidget(appBar_);

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  auto* divider = ListParts::verticalDivider(this);
  // Closed once, the bar stays closed for the visit.
  leftMenu_ = new ResizableLeftMenu(50, 100, [this, divider] {
    leftMenu_->hide();
    divider->hide();
  }, this);
  body->addWidget(leftMenu_);
  body->addWidget(divider);
  auto* main = new QVBoxLayout;
  main->setSpacing(0);

  // Toolbar (scrolls sideways on a narrow window).
  auto* toolbarScroll = new QScrollArea(this);
  toolbarScroll->setFrameShape(QFrame::NoFrame);
  toolbarScroll->setWidgetResizable(true);
  toolbarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  toolbarScroll->setFixedHeight(54);
  toolbar_ = toolbarScroll;
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  auto* toolbarBox = new QWidget(toolbarScroll);
  auto* tools = new QHBoxLayout(toolbarBox);
  tools->setContentsMargins(12, 8, 12, 6);
  tools->setSpacing(8);
  auto* searchButton = ListRowParts::iconButton(AppIcon::Search, kDark, QStringLiteral("search"), "openSearchButton", toolbarBox);
  searchButton->setStyleSheet(QStringLiteral("QToolButton { background: #eeeeee; border-radius: 6px; padding: 5px; }"));
  connect(searchButton, &QToolButton::clicked, this, [this] {
    // The search bar opens in a later turn of the event loop, once the click has been handled.
    QTimer::singleShot(0, this, &IndexScreen::openSearch);
  });
  tools->addWidget(searchButton);
  sortButton_ = ListRowParts::iconButton(AppIcon::Filter, kBlue, QStringLiteral("sort_buy"), "sortButton", toolbarBox);
  sortButton_->setStyleSheet(QStringLiteral("QToolButton { background: #eeeeee; border-radius: 6px; padding: 5px; }"
                                            "QToolButton::menu-indicator { image: none; }"));
  sortButton_->setPopupMode(QToolButton::InstantPopup);
  auto* sortMenu = new QMenu(sortButton_);
  // Each entry keeps its order value in its data; the empty value asks for no order at all (see
  // loadDatas).
  for (const auto& [icon, label, value] : {std::tuple{AppIcon::List, QStringLiteral("Mặc định"), QString()},
                                           {AppIcon::ArrowDown, translate(QStringLiteral("quantity_desc")), QStringLiteral("desc")},
                                           {AppIcon::ArrowUp, translate(QStringLiteral("quantity_asc")), QStringLiteral("asc")}}) {
    QAction* entry = sortMenu->addAction(AppIcons::icon(icon), label);
    entry->setData(value);
    // The value is copied into the lambda, since the list of tuples is gone once the loop ends.
    connect(entry, &QAction::triggered, this, [this, value = value] { chooseSort(value); });
  }
  sortButton_->setMenu(sortMenu);
  tools->addWidget(sortButton_);
  auto* stockIn = chip(AppIcon::WarehouseAdd, QStringLiteral("stock_in"), "stockInButton", toolbarBox);
  connect(stockIn, &QToolButton::clicked, this, &IndexScreen::openStockIn);
  tools->addWidget(stockIn);
  auto* analytic = chip(AppIcon::Money, QStringLiteral("analytic"), "analyticButton", toolbarBox);
  connect(analytic, &QToolButton::clicked, this, &IndexScreen::showAnalytics);
  tools->addWidget(analytic);
  auto* history = chip(AppIcon::Clock, QStringLiteral("history"), "historyButton", toolbarBox);
  connect(history, &QToolButton::clicked, this,
          [this] { Navigator::of(this)->pushNamed(QStringLiteral("/pos-inventory-log")); });
  tools->addWidget(history);
  tools->addStretch();
  toolbarScroll->setWidget(toolbarBox);
  main->addWidget(toolbarScroll);

  // Summary.
  summary_ = new QWidget(this);
  summary_->setObjectName(QStringLiteral("summary"));
  auto* summaryColumn = new QVBoxLayout(summary_);
  summaryColumn->setContentsMargins(12, 4, 12, 4);
  summarySpinner_ = new BusyIndicator(24, 2.5, kBlue, summary_);
  summaryColumn->addWidget(summarySpinner_, 0, Qt::AlignHCenter);
  auto* cardsScroll = new QScrollArea(summary_);
  cardsScroll->setFrameShape(QFrame::NoFrame);
  cardsScroll->setWidgetResizable(true);
  cardsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  summaryCards_ = cardsScroll;
  auto* cardsBox = new QWidget(cardsScroll);
  auto* cardsRow = new QHBoxLayout(cardsBox);
  cardsRow->setContentsMargins(0, 0, 0, 0);
  cardsRow->setSpacing(10);
  quantityCard_ = new SummaryCard(AppIcon::Bag, translate(QStringLiteral("quantity")), cardsBox);
  quantityCard_->setTappable(true);
  // A tap on the quantity card reloads the first page with no order.
  connect(quantityCard_, &SummaryCard::tapped, this, [this] { loadDatas(); });
  valueCard_ = new SummaryCard(AppIcon::Money, translate(QStringLiteral("price_in")), cardsBox);
  valueCard_->setColor(kGreen);
  lowStockCard_ = new SummaryCard(AppIcon::Error, translate(QStringLiteral("alert_quantity")), cardsBox);
  // A tap on the low-stock card loads the low-stock rows; syncSummary lets it be tapped only while
  // that count is at least one.
  connect(lowStockCard_, &SummaryCard::tapped, this, [this] { loadDatas(true); });
  for (SummaryCard* card : {quantityCard_, valueCard_, lowStockCard_}) cardsRow->addWidget(card, 1);
  cardsScroll->setWidget(cardsBox);
  // The strip's height is fixed from the cards' preferred height plus 4 pixels.
  cardsScroll->setFixedHeight(cardsBox->sizeHint().height() + 4);
  summaryColumn->addWidget(cardsScroll);
  // Hidden until showAnalytics; before that, syncSummary returns at once.
  summary_->hide();
  main->addWidget(summary_);

  // Search field.
  searchBar_ = new ListSearchBar(QStringLiteral("input_name_or_sku"), QString(), this);
  search_ = searchBar_->field();
  connect(searchBar_->searchButton(), &QToolButton::clicked, this, &IndexScreen::closeSearch);
  searchBar_->hide();
  main->addWidget(searchBar_);
  // The typed text searches in the default order.
  connect(searchBar_, &ListSearchBar::searched, this, [this](const QString& text) {
    list_->rebuildAfterLoad();
    vm_->loadDatas(text);
  });

  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("stockList"));
  // No further page is asked for while one is still loading, so a fast scroll can't request the
  // next page twice.
  list_->canLoadMore = [this] { return vm_->hasMore && !vm_->isLoading(); };
  list_->onLoadMore = [this] { vm_->loadMore(); };
  // Rows are keyed by keyOf and their cards built by buildCard from the model's current items.
  list_->setRows(vm_->items, keyOf, [this](int i) { return buildCard(i); });
  // The selection stores a row's local and backend ids, either of which may be empty.
  list_->setSelection(&selection_, [this](int i) {
    const InventoryMovementModel& row = vm_->items.at(i);
    return ListSelection::Ids{row.id, row.idBackend};
  });
  main->addWidget(list_, 1);
  body->addLayout(main, 1);
  column->addLayout(body, 1);

  connect(vm_, &ViewModel::changed, this, [this] {
    // This costs nothing until the summary is shown, since syncSummary returns early before that.
    syncSummary();
    list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore);
  });
  // The settings first: they decide how a card looks, so the first page is built once. The
  // page is read in a turn of its own, after the empty screen has been drawn. The low-stock
  // opening replaces the first page: only one of the two loads runs.
  QTimer::singleShot(0, this, [this] {
    initSettings();
    QTimer::singleShot(0, this, [this] { loadDatas(isAlert_); });
  });
}

IndexScreen::~IndexScreen() { search_->clear(); }

void IndexScreen::initSettings() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  menu_->setOnline(isOnline_);
  // Cards depend on isOnline_ for the cloud icon, so the list is rebuilt after it is read.
  list_->rebuild();
}

const QList<ExpandableCard*>& IndexScreen::cards() const { return list_->cards(); }

void IndexScreen::loadDatas(bool isAlert, const QString& sortQuantity) {
  list_->rebuildAfterLoad();
  if (isAlert) {
    vm_->getAlertStocks();
  } else {
    // Example: chooseSort("desc") passes an order of "desc"; chooseSort("") and a plain
    // loadDatas() pass none. The low-stock branch ignores the order.
    vm_->loadDatas(QString(), sortQuantity.isEmpty() ? std::nullopt : std::optional<QString>(sortQuantity));
  }
}

void IndexScreen::chooseSort(const QString& sortQuantity) { loadDatas(false, sortQuantity); }

void IndexScreen::openSearch() {
  // The toolbar and the search bar share the spot under the app bar: one is hidden while the other
  // shows.
  toolbar_->hide();
  searchBar_->show();
  search_->setFocus();
}

void IndexScreen::closeSearch() {
  searchBar_->cancelPending();
  search_->clear();
  list_->rebuildAfterLoad();
  vm_->loadDatas(QString());
  searchBar_->hide();
  toolbar_->show();
}

void IndexScreen::showAnalytics() {
  // From here on, syncSummary updates the cards on each model change.
  showSummary_ = true;
  summary_->show();
  // The totals are read on a worker: the spinner stands in for the cards meanwhile.
  summaryLoading_ = true;
  syncSummary();
  // Whatever the answer, the flag drops and the cards return, unless the list itself is still
  // loading.
  vm_->loadSummary().then(this, [this](const NotifyBack&) {
    summaryLoading_ = false;
    syncSummary();
  });
}

void IndexScreen::openStockIn() {
  // The list may have changed whatever the entry answers.
  Navigator::of(this)->pushNamed(QStringLiteral("/pos-stock-add")).then(this, [this](const QVariant&) { loadDatas(); });
}

void IndexScreen::syncSummary() {
  if (!showSummary_) return;
  // The spinner replaces the cards while either the list or the totals are loading.
  const bool busy = vm_->isLoading() || summaryLoading_;
  summarySpinner_->setVisible(busy);
  summaryCards_->setVisible(!busy);
  quantityCard_->setValue(QString::number(vm_->totalQuantity));
  valueCard_->setValue(formatCurrency(vm_->totalValue));
  lowStockCard_->setValue(QString::number(vm_->lowStockCount));
  // Example: with lowStockCount 0 the card is grey and can't be tapped; with 3 it is red and a tap
  // loads the low-stock rows.
  const bool alert = vm_->lowStockCount >= 1;
  lowStockCard_->setColor(alert ? kRed : kGrey);
  lowStockCard_->setTappable(alert);
}

ExpandableCard* IndexScreen::buildCard(int index) {
  const InventoryMovementModel& row = vm_->items[index];
  const qint64 productId = row.productId;
  // A row without a variant passes an invalid QVariant, which the till route receives as is.
  const QVariant variantId = row.variantId ? QVariant(*row.variantId) : QVariant();

  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(4);
  // A row without local id stays unticked: the toggle marks every card again.
  if (selection_.isSelectionMode)
    headRow->addWidget(ListRowParts::leadingMark(true, selection_.isSelected(row.id), 0, head, [this, index] { toggleSelection(index); }));
  // Quantity and name each start with a space, as separation from the mark and from each other.
  auto* quantity = new QLabel(QStringLiteral(" %1").arg(row.quantity), head);
  quantity->setObjectName(QStringLiteral("quantityLabel"));
  ListRowParts::setTextColor(quantity, kBlue, true);
  headRow->addWidget(quantity);
  auto* name = new ElidedLabel(QLatin1Char(' ') + row.name, head);
  name->setObjectName(QStringLiteral("nameLabel"));
  ListRowParts::setTextColor(name, Qt::black);
  headRow->addWidget(name, 1);
  // A missing sync flag counts as not synced; the icon only appears in online mode.
  if (isOnline_) headRow->addWidget(new CloudIcon(row.synced.value_or(0) == 1, head));

  // Built when the card first opens: a page of closed cards costs only their head lines.
  auto makeBody = [this, productId, variantId]() -> QWidget* {
    // The body captures the product and variant ids by value, not the row index, so opening a card
    // later reads nothing from the model's items.
    const auto addToCart = [this, productId, variantId](QWidget* body) {
      auto* cart = ListRowParts::iconButton(AppIcon::Bag, kGreen, QStringLiteral("add_cart"), "addCartButton", body);
      connect(cart, &QToolButton::clicked, this, [this, productId, variantId] {
        // The cart button opens the till on this product and variant, with "other" set to true.
        Navigator::of(this)->pushNamed(QStringLiteral("/pos"), {{QStringLiteral("productId"), productId},
                                                                {QStringLiteral("variantId"), variantId},
                                                                {QStringLiteral("other"), true}});
      });
      return cart;
    };
    return stockRowBody(productId, addToCart, [this](const QString& route, const QVariantMap& arguments) {
      openForResult(route, arguments);
    });
  };
  return new ExpandableCard(head, makeBody);
}

// Low-stock rows have no local id: the selection ignores them.
void IndexScreen::toggleSelection(int index) { list_->toggle(index); }

void IndexScreen::openForResult(const QString& route, const QVariantMap& arguments) {
  // The pushed route's answer goes to ListParts::onEditResult with a reload of the first page as
  // its follow-up.
  ListParts::onEditResult(this, Navigator::of(this)->pushNamed(route, arguments), [this] { loadDatas(); });
}

void IndexScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::select:
      return list_->startSelecting();
    case BillAction::selectAll:
      // selectAll is queued for a later turn, after startSelecting has switched the list into
      // selection mode.
      list_->startSelecting();
      QTimer::singleShot(0, list_, &PagedCardList::selectAll);
      return;
    case BillAction::deleteSelected:
      // With nothing selected the entry does nothing; otherwise the confirmation opens in a later
      // turn.
      if (selection_.selectedIds.isEmpty()) return;
      QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      return;
    case BillAction::inventoryLog:
      Navigator::of(this)->pushNamed(QStringLiteral("/pos-inventory-log"));
      return;
    case BillAction::sync:
      return runServerCall(true);
    case BillAction::uploadToServe:
      return runServerCall(false);
  }
}

void IndexScreen::runServerCall(bool download) {
  // A fresh view model for the single call, owned by the screen until it answers.
  NotifyFuture call;
  QObject* helper = nullptr;
  if (download) {
    // The helper is parented to the screen, so it is freed with the screen if the call never
    // answers, and by deleteLater once it does.
    auto* api = new ApiGoStockViewModel(this);
    helper = api;
    call = api->sysDowload();
  } else {
    auto* add = new AddViewModel(this);
    helper = add;
    // The upload's result is wrapped by readyNotify, so both branches end in the same NotifyFuture
    // type.
    call = readyNotify(add->uploadToServe());
  }
  call.then(this, [this, helper](NotifyBack result) {
    helper->deleteLater();
    // Only a successful call reloads the list; the snackbar shows the result either way.
    if (result.status) {
      list_->rebuildAfterLoad();
      vm_->loadDatas();
    }
    UIHelpers::showSnackBar(this, result);
  });
}

void IndexScreen::deleteSelected() {
  ListRowParts::confirmDelete(this, selection_.selectedIds.size()).then(this, [this](bool agreed) {
    if (!agreed) return;
    // The local and backend ids are passed side by side, as the selection collected them.
    vm_->deleteMultiple(isOnline_, selection_.ids(), selection_.backendIds()).then(this, [this](NotifyBack result) {
      UIHelpers::showSnackBar(this, result);
      // The selection is cleared whatever the outcome; the list reloads only after a successful
      // delete.
      list_->clearSelection();
      if (result.status) loadDatas();
    });
  });
}

}  // namespace stocks
