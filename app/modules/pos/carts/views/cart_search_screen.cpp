/*
 * Lists sale lines found by keyword in a paged card list and opens a sale's detail sheet when a
 * line's title is tapped. The constructor builds the bar, the search box that opens and closes,
 * and the list. The list's row callbacks read the shared CartItemViewModel's items by index, and
 * each change signal of that view model resyncs the list. Settings and the first search wait until
 * the screen is first shown, and run only once. An event filter on each card records whether a
 * press began on the title; the list's tap callback uses that flag and then clears it, opening the
 * sale only when it was set.
 */
#include "modules/pos/carts/views/cart_search_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/cart_item_view_model.h"
#include "modules/pos/carts/viewmodels/cart_print_view_model.h"
#include "modules/pos/carts/viewmodels/give_back_view_model.h"
#include "modules/pos/carts/widgets/cart_detail_view.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace {

// Cards built in one turn of the event loop: a page of a hundred built at once would hold
// the window for longer than a frame.
constexpr int kCardsPerTurn = 25;

// A sale with its lines, or none when no sale has that id.
std::optional<CartModel> cartWithItems(qint64 cartId) {
  // The lines are fetched only when the sale exists; otherwise the empty optional is returned as
  // is.
  std::optional<CartModel> cart = CartModel::find(cartId);
  if (cart) cart->items = CartItemModel::getByCartId(cartId);
  return cart;
}

}  // namespace

CartSearchScreen::CartSearchScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), vm_(ctx.read<CartItemViewModel>()) {
  setObjectName(QStringLiteral("cartSearchScreen"));
  // Only a string argument is taken; any other type, or none, leaves routeKeyword_ empty, and the
  // first load then runs without a keyword.
  const QVariant argument = ctx.argument(QStringLiteral("keyword"));
  if (argument.typeId() == QMetaType::QString) routeKeyword_ = argument.toString();

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  auto* bar = new AppBar(translate(QStringLiteral("cart_search_item")), this);
  menu_ = new QToolButton(bar);
  menu_->setObjectName(QStringLiteral("menuButton"));
  menu_->setIcon(AppIcons::icon(AppIcon::More));
  menu_->setToolTip(translate(QStringLiteral("create")));
  menu_->setAutoRaise(true);
  menu_->setPopupMode(QToolButton::InstantPopup);
  menu_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));  // the dots say it all
  menu_->setMenu(new QMenu(menu_));
  bar->addAction(menu_);
  root->addWidget(bar);

  auto* body = new QHBoxLayout;
  body->addWidget(new ResizableLeftMenu(50, 100));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  body->addWidget(line);
  auto* column = new QVBoxLayout;
  openSearch_ = new QToolButton(this);
  openSearch_->setObjectName(QStringLiteral("openSearchButton"));
  openSearch_->setIcon(AppIcons::icon(AppIcon::Search));
  openSearch_->setAutoRaise(true);
  column->addWidget(openSearch_);
  searchBox_ = new QWidget(this);
  searchBox_->setFixedHeight(36);
  auto* boxLayout = new QHBoxLayout(searchBox_);
  boxLayout->setContentsMargins(4, 0, 4, 0);
  auto* icon = new QLabel(searchBox_);
  icon->setPixmap(AppIcons::pixmap(AppIcon::Search, QColor(0x75, 0x75, 0x75), 18));
  boxLayout->addWidget(icon);
  field_ = new QLineEdit(searchBox_);
  field_->setObjectName(QStringLiteral("searchLineEdit"));
  field_->setPlaceholderText(translate(QStringLiteral("search")));
  boxLayout->addWidget(field_, 1);
  auto* close = new QToolButton(searchBox_);
  close->setObjectName(QStringLiteral("closeSearchButton"));
  close->setIcon(AppIcons::icon(AppIcon::Close));
  close->setAutoRaise(true);
  boxLayout->addWidget(close);
  column->addWidget(searchBox_);
  // Opening swaps the button for the box and focuses the field, so typing goes straight into the
  // search.
  connect(openSearch_, &QToolButton::clicked, this, [this] {
    showSearch = true;
    openSearch_->setVisible(false);
    searchBox_->setVisible(true);
    field_->setFocus();
  });
  // Closing clears the field but starts no load, so the listed lines stay those of the last
  // search.
  connect(close, &QToolButton::clicked, this, [this] {
    field_->clear();
    showSearch = false;
    openSearch_->setVisible(true);
    searchBox_->setVisible(false);
  });
  // At first only the open button shows.
  searchBox_->setVisible(false);
  // Only Return searches; typing alone starts nothing.
  connect(field_, &QLineEdit::returnPressed, this, &CartSearchScreen::submit);

  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("lineList"));
  list_->setCardsPerTurn(kCardsPerTurn);
  list_->setEmptyText(QString());  // an empty search shows nothing, as before
  PagedCardList::Rows rows;
  // Each callback indexes vm_->items when it runs, so it reads the current list; the key is the
  // line's id, or 0 when it has none.
  rows.count = [this] { return int(vm_->items.size()); };
  rows.key = [this](int i) { return vm_->items.at(i).id.value_or(0); };
  rows.build = [this](int i) { return buildRow(i); };
  // The open state is a flag on the item itself, not on the card.
  rows.expanded = [this](int i) { return &vm_->items[i].isExpanded; };
  // A tap that began on a line's title opens its sale, in selection mode as well.
  rows.tap = [this](int i) {
    // The flag is cleared once used, so a later tap that began elsewhere does not reuse it.
    if (!pressOnTitle_) return false;
    pressOnTitle_ = false;
    _showCartDetail(vm_->items.at(i).cartId);
    return true;
  };
  list_->setRows(std::move(rows));
  // A line is selected by its own id only; it has no server id.
  list_->setSelection(&selection_, [this](int i) {
    return ListSelection::Ids{vm_->items.at(i).id, std::nullopt};
  });
  // Another page is asked for only when no load is running and the view model reports more.
  list_->canLoadMore = [this] { return !vm_->isLoading() && vm_->hasMore; };
  list_->onLoadMore = [this] { vm_->loadMore(); };
  column->addWidget(list_, 1);
  body->addLayout(column, 1);
  root->addLayout(body, 1);

  // Every change of the view model resyncs the page, the loading state and the "more" flag; the
  // call after it shows what the shared view model already holds.
  connect(vm_, &ViewModel::changed, this, [this] { list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore); });
  list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore);
}

// Only the first show does anything; later shows return at once.
void CartSearchScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  // The zero-delay timer runs afterFirstFrame on a later turn of the event loop, so the window
  // appears before settings are read and the search runs.
  QTimer::singleShot(0, this, &CartSearchScreen::afterFirstFrame);
}

void CartSearchScreen::afterFirstFrame() {
  // The cache is loaded first because isOnline and enableTax are read from it; enableTax is used
  // later by the detail sheets.
  loadSettingsCache();
  isOnline = getBoolSetting(QStringLiteral("is_online"));
  enableTax = getBoolSetting(QStringLiteral("enable_tax"));
  QMenu* menu = menu_->menu();
  // The menu is filled only now, after settings, because its one entry depends on is_online.
  menu->clear();
  if (isOnline) {
    QAction* sync = menu->addAction(AppIcons::icon(AppIcon::Restart), translate(QStringLiteral("data_synchronization")));
    sync->setObjectName(QStringLiteral("syncAction"));  // no synchronisation of sale lines exists
  }
  // The route's keyword goes into the field, so it shows what was searched, and is then searched;
  // with no keyword, all lines load.
  if (!routeKeyword_.isEmpty()) {
    field_->setText(routeKeyword_);
    _loadDatas(routeKeyword_);
  } else {
    _loadDatas();
  }
}

void CartSearchScreen::_loadDatas(const QString& keyword) { vm_->loadDatas(keyword); }

void CartSearchScreen::submit() {
  const QString text = field_->text();
  // Blank or whitespace-only text is ignored, but other text is searched untrimmed: "  tea " is
  // sent with its spaces.
  if (text.trimmed().isEmpty()) return;
  _loadDatas(text);
}

// Finds the loaded line with this id and toggles that index; an id not among the loaded items
// changes nothing.
void CartSearchScreen::_toggleSelection(qint64 lineId) {
  for (int i = 0; i < vm_->items.size(); ++i)
    if (vm_->items.at(i).id.value_or(0) == lineId) return list_->toggle(i);
}

void CartSearchScreen::_showCartDetail(qint64 cartId) {
  // The sale is read again by its id, not taken from the listed line, so the sheet holds the sale
  // with all its lines.
  const std::optional<CartModel> cart = cartWithItems(cartId);
  QWidget* content;
  // With no sale, the sheet holds a message and a button named closeButton, which the code below
  // wires like the detail view's own close button.
  if (!cart) {
    content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* missing = new QLabel(QStringLiteral("Không tìm thấy thông tin giỏ hàng"), content);
    missing->setObjectName(QStringLiteral("cartMissingLabel"));
    layout->addWidget(missing);
    auto* close = new QPushButton(QStringLiteral("Đóng"), content);
    close->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(close);
  } else {
    CartDetailView::Actions actions;
    // The actions capture this copy, so they do not depend on the optional.
    const CartModel sale = *cart;
    actions.edit = [this, sale] {
      // Edit opens the sell route with the sale under "row" and the "edit" flag set.
      Navigator::of(this)->pushNamed(QStringLiteral("/pos"), {{QStringLiteral("row"), QVariant::fromValue(sale)},
                                                              {QStringLiteral("edit"), true}});
    };
    // Each press makes a short-lived give-back view model and shows its result in a snack bar; the
    // list is not reloaded.
    actions.giveBack = [this, copy = sale]() mutable {
      GiveBackViewmodel giveBack;
      UIHelpers::showSnackBar(this, giveBack.returnCart(copy));
    };
    actions.goodsReturn = [this] { UIHelpers::showSnackBar(this, false, QStringLiteral("Wait update last version")); };
    // The printer is made on the heap and deleted once its future finishes, with any result.
    actions.print = [sale] {
      auto* printer = new CartPrintViewmodel;
      printer->view(sale, QStringLiteral("pdf")).then([printer](const NotifyBack&) { printer->deleteLater(); });
    };
    content = new CartDetailView(sale, CartDetailView::Mode::SearchSheet, enableTax, false, actions);
    // When online, a sync mark goes into the detail view's vertical layout as its second item: a
    // green tick when synced is 1, otherwise a red crossed cloud.
    if (isOnline) {
      const bool synced = sale.synced.value_or(0) == 1;
      auto* cloud = new QLabel(synced ? QStringLiteral("☁✓") : QStringLiteral("☁̸"), content);
      cloud->setObjectName(QStringLiteral("syncIcon"));
      cloud->setStyleSheet(synced ? QStringLiteral("color:#2e7d32") : QStringLiteral("color:#d32f2f"));
      static_cast<QVBoxLayout*>(content->layout())->insertWidget(1, cloud);
    }
  }
  BottomSheet* sheet = BottomSheet::show(this, content);
  // The guard makes a click after the sheet is gone do nothing.
  QPointer<BottomSheet> guard(sheet);
  if (auto* close = content->findChild<QPushButton*>(QStringLiteral("closeButton")))
    connect(close, &QPushButton::clicked, sheet, [guard] {
      if (guard) guard->close();
    });
}

const QList<ExpandableCard*>& CartSearchScreen::cards() const { return list_->cards(); }

QWidget* CartSearchScreen::buildRow(int index) {
  // The row is built from the item as it is at build time.
  const CartItemModel& line = vm_->items.at(index);
  const qint64 id = line.id.value_or(0);
  auto* head = new QWidget;
  auto* layout = new QHBoxLayout(head);
  layout->setContentsMargins(0, 0, 0, 0);
  // In selection mode a check box, otherwise the line's id in a grey disc.
  if (list_->isSelecting()) {
    // The check state comes from the selection when the row is built; a click toggles by id, which
    // finds the row's index again.
    auto* check = new QCheckBox(head);
    check->setObjectName(QStringLiteral("selectCheckBox"));
    check->setChecked(selection_.isSelected(id));
    connect(check, &QCheckBox::clicked, this, [this, id] { _toggleSelection(id); });
    layout->addWidget(check);
  } else {
    QFont badgeFont = font();
    badgeFont.setPixelSize(11);
    QLabel* badge = ListRowParts::idDisc(id, 28, QColor(0xe0, 0xe0, 0xe0), head);
    badge->setObjectName(QStringLiteral("lineIdLabel"));
    badge->setFont(badgeFont);
    layout->addWidget(badge);
  }
  // The title is the name, ": " and the price, using 0 when the price is absent; what does not fit
  // is elided.
  auto* title = new ElidedLabel(line.name + QStringLiteral(": ") + formatMoney(line.price.value_or(0)), head);
  title->setObjectName(QStringLiteral("lineTitleLabel"));
  title->setCursor(Qt::PointingHandCursor);
  layout->addWidget(title, 1);
  // The area under the row opens and closes with the arrow and holds nothing; it is made
  // when the row first opens.
  auto* card = new ExpandableCard(head, ExpandableCard::BodyFactory([] { return new QWidget; }));
  // The screen filters every card's events, so eventFilter sees where each press begins.
  card->installEventFilter(this);
  return card;
}

bool CartSearchScreen::eventFilter(QObject* watched, QEvent* event) {
  // A press reaches the card from any of its parts but the check box; where it began
  // decides what the tap does (see the rows' tap).
  if (event->type() == QEvent::MouseButtonPress) {
    // The press point is mapped from the card into the title's own coordinates; a card without a
    // title label gives false.
    if (auto* card = qobject_cast<ExpandableCard*>(watched)) {
      auto* title = card->findChild<QLabel*>(QStringLiteral("lineTitleLabel"));
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      pressOnTitle_ = title && title->rect().contains(title->mapFrom(card, at));
    }
  }
  // The filter never consumes the event, so the card still gets the press.
  return QWidget::eventFilter(watched, event);
}
