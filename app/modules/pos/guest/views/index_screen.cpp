#include "modules/pos/guest/views/index_screen.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/guest/viewmodels/guest_view_model.h"
#include "modules/pos/guest/widgets/guest_modal.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "ui/app_bar.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace guest {
namespace {

const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kDark(0x42, 0x42, 0x42);
// Paging starts this close to the end of the list.
constexpr int kLoadMoreMargin = 100;

QLabel* detailLine(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("detailLine"));
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #424242;"));
  return label;
}

}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<GuestViewModel>()) {
  setObjectName(QStringLiteral("guestIndexScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  appBar_ = new AppBar(translate(QStringLiteral("guest")), this);
  menu_ = BillActionMenu::create<BillAction>(
      {{BillAction::select, QStringLiteral("select"), AppIcon::CheckBox},
       {BillAction::selectAll, QStringLiteral("select_all"), AppIcon::SelectAll},
       {BillAction::deleteSelected, QStringLiteral("delete_selected"), AppIcon::Delete, kRed, true},
       {BillAction::sync, QStringLiteral("data_synchronization"), AppIcon::Upload, {}, false, true}},
      [this](BillAction action) { handleMenuAction(action); }, appBar_);
  appBar_->addAction(menu_);
  column->addWidget(appBar_);

  auto* searchBar = new ListSearchBar(QStringLiteral("input_name_or_sku"), QStringLiteral("create_quick_product"), this);
  search_ = searchBar->field();
  connect(searchBar->addButton(), &QToolButton::clicked, this, [this] { openForm({}); });
  connect(searchBar->searchButton(), &QToolButton::clicked, this, [this] {
    search_->clear();
    vm_->loadDatas();
  });
  column->addWidget(searchBar);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("guestScrollArea"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  listBox_ = new QWidget(scroll_);
  list_ = new QVBoxLayout(listBox_);
  list_->setContentsMargins(12, 4, 12, 12);
  list_->setSpacing(6);
  pagingEntry_ = new QWidget(listBox_);
  pagingEntry_->setObjectName(QStringLiteral("pagingEntry"));
  auto* pagingRow = new QHBoxLayout(pagingEntry_);
  pagingRow->addStretch();
  pagingRow->addWidget(new BusyIndicator(24, 2.5, kBlue, pagingEntry_));
  pagingRow->addStretch();
  list_->addWidget(pagingEntry_);
  list_->addStretch();
  scroll_->setWidget(listBox_);
  column->addWidget(scroll_, 1);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &IndexScreen::maybeLoadMore);

  // Every change of the text searches at once, without a pause.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { vm_->loadDatas(text); });
  connect(vm_, &ViewModel::changed, this, &IndexScreen::sync);
  QTimer::singleShot(0, this, &IndexScreen::initSettings);
  pagingEntry_->setVisible(vm_->hasMore);
}

void IndexScreen::initSettings() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  menu_->setOnline(isOnline_);
  rebuild();
  vm_->loadDatas();
}

void IndexScreen::reloadFirstPage() {
  // The field keeps its text; the list shows every customer again.
  shownIds_.clear();
  vm_->loadDatas();
}

void IndexScreen::sync() {
  QList<qint64> ids;
  ids.reserve(vm_->guests.size());
  for (const GuestModel& g : vm_->guests) ids << g.id.value_or(0);
  const bool appended = vm_->page > 1 && ids.size() > shownIds_.size() && ids.mid(0, shownIds_.size()) == shownIds_;
  if (appended) appendCards(int(shownIds_.size()));
  else if (ids != shownIds_) rebuild();
  pagingEntry_->setVisible(vm_->hasMore);
}

void IndexScreen::rebuild() {
  // A card may be the one whose tap asked for this: it goes once its event is over.
  for (ExpandableCard* card : cards_) {
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  shownIds_.clear();
  shownSelectionMode_ = selection_.isSelectionMode;
  appendCards(0);
}

void IndexScreen::appendCards(int from) {
  for (int i = from; i < vm_->guests.size(); ++i) {
    ExpandableCard* card = buildCard(i);
    list_->insertWidget(list_->indexOf(pagingEntry_), card);
    cards_ << card;
    shownIds_ << vm_->guests[i].id.value_or(0);
  }
}

ExpandableCard* IndexScreen::buildCard(int index) {
  const GuestModel& customer = vm_->guests[index];
  const qint64 id = customer.id.value_or(0);

  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(8);
  if (selection_.isSelectionMode) {
    auto* check = new QCheckBox(head);
    check->setObjectName(QStringLiteral("selectCheckBox"));
    check->setChecked(selection_.isSelected(customer.id));
    connect(check, &QCheckBox::clicked, this, [this, id] {
      for (int i = 0; i < vm_->guests.size(); ++i)
        if (vm_->guests[i].id.value_or(0) == id) return toggleSelection(i);
    });
    headRow->addWidget(check);
  } else {
    headRow->addWidget(ListRowParts::idAvatar(id, head));
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(4);
  const QString shortName = customer.nameSort.value_or(QString());
  auto* title = new ElidedLabel(shortName.isEmpty() ? customer.name : shortName, head);
  title->setObjectName(QStringLiteral("titleLabel"));
  title->setStyleSheet(QStringLiteral("font-weight: bold; color: #212121;"));
  titleRow->addWidget(title, 1);
  ListRowParts::addRatingStars(titleRow, customer.customerRating.value_or(0), 16, head);
  if (isOnline_) titleRow->addWidget(new CloudIcon(customer.synced.value_or(0) == 1, head));
  const int eyeSize = qRound(18 * getFontSizeScale());
  auto* eye = ListRowParts::iconButton(AppIcon::Eye, kBlue, QStringLiteral("edit"), "eyeButton", head, eyeSize);
  const GuestModel shown = customer;
  connect(eye, &QToolButton::clicked, this, [this, shown] { showGuestModal(this, shown); });
  titleRow->addWidget(eye);
  texts->addLayout(titleRow);
  auto* subtitle = new ElidedLabel(customer.name, head);
  subtitle->setStyleSheet(QStringLiteral("color: #757575;"));
  texts->addWidget(subtitle);
  headRow->addLayout(texts, 1);

  auto* body = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 4, 0, 0);
  bodyColumn->setSpacing(4);
  const auto text = [](const RecordValue::OptText& value) { return value.value_or(QString()); };
  bodyColumn->addWidget(detailLine(translate(QStringLiteral("name")) + QLatin1Char(' ') + shortName, body));
  bodyColumn->addWidget(detailLine(translate(QStringLiteral("tax_code")) + QStringLiteral(": ") + text(customer.taxCode) +
                                       QStringLiteral(" ") + translate(QStringLiteral("phone")) + QStringLiteral(": ") +
                                       text(customer.phone) + QLatin1Char(' '),
                                   body));
  bodyColumn->addWidget(
      detailLine(translate(QStringLiteral("address")) + QLatin1Char(' ') + text(customer.address) + QLatin1Char(' '), body));
  auto* line = new QFrame(body);
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  bodyColumn->addWidget(line);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cart = ListRowParts::iconButton(AppIcon::Bag, kDark, QStringLiteral("cart"), "cartButton", body);
  cart->setText(translate(QStringLiteral("cart")));
  cart->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(cart, &QToolButton::clicked, this, [this, id] {
    // The customer's sales; nothing to do when they close.
    Navigator::of(this)->pushNamed(QStringLiteral("/pos-cart"), {{QStringLiteral("guestId"), id}});
  });
  buttons->addWidget(cart);
  auto* edit = ListRowParts::iconButton(AppIcon::Edit, kDark, QStringLiteral("edit"), "editButton", body);
  edit->setText(translate(QStringLiteral("edit")));
  edit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(edit, &QToolButton::clicked, this, [this, shown] { openForm({{QStringLiteral("record"), QVariant::fromValue(shown)}}); });
  buttons->addWidget(edit);
  bodyColumn->addLayout(buttons);

  auto* card = new ExpandableCard(head, body, listBox_);
  card->setProperty("guestId", id);
  card->setSelected(selection_.isSelected(customer.id));
  card->setExpanded(customer.isExpanded, false);
  ListParts::connectCard(this, card, cards_, vm_->guests, [this] { return selection_.isSelectionMode; },
                         [this](int i) { toggleSelection(i); });
  return card;
}

void IndexScreen::toggleSelection(int index) {
  const GuestModel& customer = vm_->guests.at(index);
  selection_.toggle(customer.id, customer.idBackEnd);
  refreshSelection();
}

void IndexScreen::refreshSelection() {
  // Check boxes come and go with selection mode: the cards are built anew then.
  if (selection_.isSelectionMode != shownSelectionMode_) return rebuild();
  ListParts::markSelected(cards_, [this](int i) { return i < vm_->guests.size() && selection_.isSelected(vm_->guests[i].id); });
}

void IndexScreen::maybeLoadMore() {
  if (!vm_->hasMore || vm_->isLoading()) return;
  const QScrollBar* bar = scroll_->verticalScrollBar();
  if (bar->value() < bar->maximum() - kLoadMoreMargin) return;
  if (loadMoreQueued_) return;
  loadMoreQueued_ = true;
  // After the current event: the scroll bar's own signal is still being delivered.
  QTimer::singleShot(0, this, [this] {
    loadMoreQueued_ = false;
    vm_->loadMore();
  });
}

void IndexScreen::openForm(const QVariantMap& arguments) {
  Navigator::of(this)->pushNamed(QStringLiteral("/pos-guest-add"), arguments).then(this, [this](const QVariant& result) {
    const auto back = notifyBackOf(result);
    if (!back) return;
    UIHelpers::showSnackBar(this, *back);
    if (back->status) reloadFirstPage();
  });
}

void IndexScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::select:
      selection_.startSelecting();
      return refreshSelection();
    case BillAction::selectAll:
      selection_.selectAll(vm_->guests, [](const GuestModel& g) { return ListSelection::Ids{g.id, g.idBackEnd}; });
      return refreshSelection();
    case BillAction::deleteSelected:
      if (selection_.selectedIds.isEmpty()) return;
      QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      return;
    case BillAction::sync:
      // Customers come only with the full download of the POS hub.
      return;
  }
}

void IndexScreen::deleteSelected() {
  ListRowParts::confirmDelete(this, selection_.selectedIds.size())
      .then(this, [this](bool agreed) {
        if (!agreed) return;
        vm_->deleteMultiple(isOnline_, selection_.ids(), selection_.backendIds()).then(this, [this](const NotifyBack& result) {
          UIHelpers::showSnackBar(this, result);
          selection_.clear();
          refreshSelection();
          if (result.status) reloadFirstPage();
        });
      });
}

}  // namespace guest
