#include "modules/pos/carts/views/cart_search_screen.h"

#include <QCheckBox>
#include <QElapsedTimer>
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
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"
#include "ui/clear_layout.h"

namespace {

constexpr int kPagingMargin = 100;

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
    rebuild();
    field_->setFocus();
  });
  connect(close, &QToolButton::clicked, this, [this] {
    field_->clear();
    showSearch = false;
    rebuild();
  });
  connect(field_, &QLineEdit::returnPressed, this, &CartSearchScreen::submit);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("lineListScrollArea"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  rows_ = new QWidget;
  rowsLayout_ = new QVBoxLayout(rows_);
  rowsLayout_->setSpacing(4);
  scroll_->setWidget(rows_);
  column->addWidget(scroll_, 1);
  body->addLayout(column, 1);
  root->addLayout(body, 1);

  connect(vm_, &ViewModel::changed, this, [this] {
    if (!vm_->isLoading()) rebuild();
  });
  rebuild();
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
  rebuild();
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

void CartSearchScreen::rebuild() {
  openSearch_->setVisible(!showSearch);
  searchBox_->setVisible(showSearch);
  clearLayout(rowsLayout_);
  for (const CartItemModel& line : vm_->items) {
    const qint64 id = line.id.value_or(0);
    const bool selected = selectedIds.contains(id);
    auto* card = new QFrame(rows_);
    card->setObjectName(QStringLiteral("lineCard"));
    card->setStyleSheet(QStringLiteral("QFrame#lineCard { background: %1; border: 1px solid #e0e0e0; "
                                       "border-radius: 6px; }")
                            .arg(selected ? QStringLiteral("#e3f2fd") : QStringLiteral("white")));
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(6, 4, 6, 4);
    if (isSelectionMode) {
      auto* check = new QCheckBox(card);
      check->setChecked(selected);
      connect(check, &QCheckBox::toggled, this, [this, id] { _toggleSelection(id); });
      layout->addWidget(check);
    } else {
      auto* badge = new QLabel(QString::number(id), card);
      badge->setAlignment(Qt::AlignCenter);
      badge->setMinimumSize(28, 28);
      badge->setStyleSheet(QStringLiteral("background:#e0e0e0; border-radius:14px; font-size:11px;"));
      layout->addWidget(badge);
    }
    auto* title = new QPushButton(line.name + QStringLiteral(": ") + formatMoney(line.price.value_or(0)), card);
    title->setObjectName(QStringLiteral("lineTitleButton"));
    title->setFlat(true);
    title->setStyleSheet(QStringLiteral("text-align: left;"));
    connect(title, &QPushButton::clicked, this, [this, cartId = line.cartId] { _showCartDetail(cartId); });
    layout->addWidget(title, 1);
    auto* expand = new QToolButton(card);
    expand->setAutoRaise(true);
    expand->setText(expanded_.contains(id) ? QStringLiteral("▴") : QStringLiteral("▾"));
    connect(expand, &QToolButton::clicked, this, [this, id] {
      if (isSelectionMode) return _toggleSelection(id);
      if (!expanded_.remove(id)) expanded_.insert(id);
      rebuild();
    });
    layout->addWidget(expand);
    rowsLayout_->addWidget(card);
  }
  if (vm_->hasMore) {
    auto* slot = new QWidget(rows_);
    slot->setFixedHeight(40);
    rowsLayout_->addWidget(slot);
  }
  rowsLayout_->addStretch(1);
}
