#include "modules/pos/carts/views/cart_search_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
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
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int kPagingMargin = 100;
constexpr int kRowSpacing = 4;
// Cards built in one turn of the event loop: a page of a hundred built at once would hold
// the window for longer than a frame.
constexpr int kCardsPerTurn = 25;
// More than a closed card's height.
constexpr int kRoomPerCard = 120;

// A sale with its lines, or none when no sale has that id.
std::optional<CartModel> cartWithItems(qint64 cartId) {
  std::optional<CartModel> cart = CartModel::find(cartId);
  if (cart) cart->items = CartItemModel::getByCartId(cartId);
  return cart;
}

}  // namespace

CartSearchScreen::CartSearchScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent), vm_(ctx.read<CartItemViewModel>()) {
  setObjectName(QStringLiteral("cartSearchScreen"));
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
  connect(openSearch_, &QToolButton::clicked, this, [this] {
    showSearch = true;
    openSearch_->setVisible(false);
    searchBox_->setVisible(true);
    field_->setFocus();
  });
  connect(close, &QToolButton::clicked, this, [this] {
    field_->clear();
    showSearch = false;
    openSearch_->setVisible(true);
    searchBox_->setVisible(false);
  });
  searchBox_->setVisible(false);
  connect(field_, &QLineEdit::returnPressed, this, &CartSearchScreen::submit);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("lineListScrollArea"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  rows_ = new QWidget;
  rowsLayout_ = new QVBoxLayout(rows_);
  rowsLayout_->setSpacing(kRowSpacing);
  scroll_->setWidget(rows_);
  column->addWidget(scroll_, 1);
  body->addLayout(column, 1);
  root->addLayout(body, 1);

  pagingSlot_ = new QWidget(rows_);
  pagingSlot_->setObjectName(QStringLiteral("pagingSlot"));
  pagingSlot_->setFixedHeight(40);
  auto* pagingLayout = new QHBoxLayout(pagingSlot_);
  pagingLayout->addWidget(UIHelpers::loadingIndicator(QString(), pagingSlot_), 0, Qt::AlignCenter);
  rowsLayout_->addWidget(pagingSlot_);
  rowsLayout_->addStretch(1);

  buildTimer_ = new QTimer(this);
  buildTimer_->setSingleShot(true);
  buildTimer_->setInterval(0);
  connect(buildTimer_, &QTimer::timeout, this, &CartSearchScreen::buildRows);

  connect(vm_, &ViewModel::changed, this, [this] {
    if (!vm_->isLoading()) syncRows();
  });
  syncRows();
}

void CartSearchScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  QTimer::singleShot(0, this, &CartSearchScreen::afterFirstFrame);
}

void CartSearchScreen::afterFirstFrame() {
  loadSettingsCache();
  isOnline = getBoolSetting(QStringLiteral("is_online"));
  enableTax = getBoolSetting(QStringLiteral("enable_tax"));
  QMenu* menu = menu_->menu();
  menu->clear();
  if (isOnline) {
    QAction* sync = menu->addAction(AppIcons::icon(AppIcon::Restart), translate(QStringLiteral("data_synchronization")));
    sync->setObjectName(QStringLiteral("syncAction"));  // no synchronisation of sale lines exists
  }
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (scroll_->verticalScrollBar()->maximum() - value <= kPagingMargin && !vm_->isLoading() && vm_->hasMore)
      vm_->loadMore();
  });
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
  if (text.trimmed().isEmpty()) return;
  _loadDatas(text);
}

void CartSearchScreen::_toggleSelection(qint64 lineId) {
  if (selectedIds.contains(lineId)) {
    selectedIds.remove(lineId);
    if (selectedIds.isEmpty()) isSelectionMode = false;
  } else {
    selectedIds.insert(lineId);
    isSelectionMode = true;
  }
  updateMarks();
}

void CartSearchScreen::_showCartDetail(qint64 cartId) {
  const std::optional<CartModel> cart = cartWithItems(cartId);
  QWidget* content;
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
    const CartModel sale = *cart;
    actions.edit = [this, sale] {
      Navigator::of(this)->pushNamed(QStringLiteral("/pos"), {{QStringLiteral("row"), QVariant::fromValue(sale)},
                                                              {QStringLiteral("edit"), true}});
    };
    actions.giveBack = [this, copy = sale]() mutable {
      GiveBackViewmodel giveBack;
      UIHelpers::showSnackBar(this, giveBack.returnCart(copy));
    };
    actions.goodsReturn = [this] { UIHelpers::showSnackBar(this, false, QStringLiteral("Wait update last version")); };
    actions.print = [sale] {
      auto* printer = new CartPrintViewmodel;
      printer->view(sale, QStringLiteral("pdf")).then([printer](const NotifyBack&) { printer->deleteLater(); });
    };
    content = new CartDetailView(sale, CartDetailView::Mode::SearchSheet, enableTax, false, actions);
    if (isOnline) {
      const bool synced = sale.synced.value_or(0) == 1;
      auto* cloud = new QLabel(synced ? QStringLiteral("☁✓") : QStringLiteral("☁̸"), content);
      cloud->setObjectName(QStringLiteral("syncIcon"));
      cloud->setStyleSheet(synced ? QStringLiteral("color:#2e7d32") : QStringLiteral("color:#d32f2f"));
      static_cast<QVBoxLayout*>(content->layout())->insertWidget(1, cloud);
    }
  }
  BottomSheet* sheet = BottomSheet::show(this, content);
  QPointer<BottomSheet> guard(sheet);
  if (auto* close = content->findChild<QPushButton*>(QStringLiteral("closeButton")))
    connect(close, &QPushButton::clicked, sheet, [guard] {
      if (guard) guard->close();
    });
}

QList<ExpandableCard*> CartSearchScreen::cards() const {
  QList<ExpandableCard*> list;
  for (const LineRow& row : lineRows_) list << row.card;
  return list;
}

void CartSearchScreen::syncRows() {
  const QList<CartItemModel>& items = vm_->items;
  bool samePrefix = items.size() >= lineRows_.size();
  for (int i = 0; samePrefix && i < lineRows_.size(); ++i) samePrefix = items[i].id.value_or(0) == lineRows_[i].id;
  if (!samePrefix) clearRows();
  pagingSlot_->setVisible(vm_->hasMore);
  buildRows();
}

void CartSearchScreen::clearRows() {
  for (QWidget* box : boxes_) delete box;
  boxes_.clear();
  lineRows_.clear();
}

void CartSearchScreen::buildRows() {
  const int from = int(lineRows_.size());
  const int to = qMin(int(vm_->items.size()), from + kCardsPerTurn);
  if (from < to) appendRows(from, to);
  // The column takes its new height now, and is laid out once at that height: left to
  // the next layout pass (or laid out first and resized after), every box is squeezed
  // into the old height and then laid out once more, with every card in it.
  rows_->resize(scroll_->viewport()->width(), qMax(scroll_->viewport()->height(), rows_->minimumSizeHint().height()));
  // A timer, not a queued call: queued calls posted while posted events are being sent
  // run in the same pass, so the window would not get its turn between two steps.
  if (to < vm_->items.size()) buildTimer_->start();
}

void CartSearchScreen::appendRows(int from, int to) {
  const QList<CartItemModel>& items = vm_->items;
  // The cards go into a box of their own above the paging entry: the box is laid out
  // alone, and the cards already shown keep their geometry (no card is laid out again,
  // no title elided again).
  auto* box = new QWidget(rows_);
  box->setObjectName(QStringLiteral("lineBox"));
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  boxLayout->setSpacing(kRowSpacing);
  QFont badgeFont = font();
  badgeFont.setPixelSize(11);
  for (int i = from; i < to; ++i) {
    const CartItemModel& line = items[i];
    LineRow row;
    row.id = line.id.value_or(0);
    row.cartId = line.cartId;
    auto* head = new QWidget;
    auto* layout = new QHBoxLayout(head);
    layout->setContentsMargins(0, 0, 0, 0);
    row.check = new QCheckBox(head);
    row.check->setObjectName(QStringLiteral("lineCheckBox"));
    connect(row.check, &QCheckBox::clicked, this, [this, id = row.id] { _toggleSelection(id); });
    layout->addWidget(row.check);
    row.badge = ListRowParts::idDisc(row.id, 28, QColor(0xe0, 0xe0, 0xe0), head);
    row.badge->setObjectName(QStringLiteral("lineIdLabel"));
    row.badge->setFont(badgeFont);
    layout->addWidget(row.badge);
    row.title = new ElidedLabel(line.name + QStringLiteral(": ") + formatMoney(line.price.value_or(0)), head);
    row.title->setObjectName(QStringLiteral("lineTitleLabel"));
    row.title->setCursor(Qt::PointingHandCursor);
    layout->addWidget(row.title, 1);
    // The area under the row opens and closes with the arrow and holds nothing; it is
    // made when the row first opens.
    row.card = new ExpandableCard(head, ExpandableCard::BodyFactory([] { return new QWidget; }), box);
    row.card->setExpanded(expanded_.contains(row.id), false);
    row.card->installEventFilter(this);
    const int index = int(lineRows_.size());
    connect(row.card, &ExpandableCard::tapped, this, [this, index] { tapRow(index); });
    connect(row.card, &ExpandableCard::longPressed, this, [this, index] {
      lineRows_[index].pressOnTitle = false;
      _toggleSelection(lineRows_[index].id);
    });
    boxLayout->addWidget(row.card);
    lineRows_.append(row);
  }
  rowsLayout_->insertWidget(int(boxes_.size()), box);
  boxes_.append(box);
  // Showing the box lays out the column at its height then: room for the new cards first,
  // or every box shown is squeezed into the old height and laid out again afterwards
  // (the stretch at the end takes what is too much, until buildRows fits the column).
  rows_->resize(rows_->width(), rows_->height() + (to - from) * kRoomPerCard);
  box->show();  // at once, not after the event loop: the column is measured next
  updateMarks(from);
}

bool CartSearchScreen::eventFilter(QObject* watched, QEvent* event) {
  // A press reaches the card from any of its parts but the check box; where it began
  // decides what the tap does (see tapRow).
  if (event->type() == QEvent::MouseButtonPress) {
    for (LineRow& row : lineRows_) {
      if (row.card != watched) continue;
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      row.pressOnTitle = row.title->rect().contains(row.title->mapFrom(row.card, at));
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CartSearchScreen::tapRow(int index) {
  LineRow& row = lineRows_[index];
  if (row.pressOnTitle) {
    row.pressOnTitle = false;
    return _showCartDetail(row.cartId);
  }
  if (isSelectionMode) return _toggleSelection(row.id);
  if (!expanded_.remove(row.id)) expanded_.insert(row.id);
  row.card->setExpanded(expanded_.contains(row.id));
}

void CartSearchScreen::updateMarks(int from) {
  for (const LineRow& row : lineRows_.sliced(from)) {
    const bool selected = selectedIds.contains(row.id);
    if (row.card->isSelected() != selected) row.card->setSelected(selected);  // restyles the card
    row.check->setVisible(isSelectionMode);
    row.check->setChecked(selected);
    row.badge->setVisible(!isSelectionMode);
  }
}
