/*
 * Shows the customers held by GuestViewModel as a paged list of expandable cards, under a search
 * bar and an action menu. PagedCardList reads the view model's guests and asks for more through
 * canLoadMore and onLoadMore. Every changed signal from the view model tells the list to sync. The
 * online setting is read one event-loop turn after construction and the empty list is drawn; the
 * first page loads one turn after that. Selection state lives in selection_, which is shared with
 * the list, and feeds the delete path: confirm, delete through the view model, clear the
 * selection, then reload.
 */
#include "modules/pos/guest/views/index_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace guest {
namespace {

const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kDark(0x42, 0x42, 0x42);

// Gives the wrapping detail lines of an opened card one shared dark style.
QLabel* detailLine(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("detailLine"));
  label->setWordWrap(true);
  ListRowParts::setTextColor(label, kDark);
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

  searchBar_ = new ListSearchBar(QStringLiteral("input_name_or_sku"), QStringLiteral("create_quick_product"), this);
  search_ = searchBar_->field();
  connect(searchBar_->addButton(), &QToolButton::clicked, this, [this] { openForm({}); });
  // The search button clears rather than searches. It cancels any pending typed search, so that
  // search cannot fire after the clear, and then reloads the unfiltered first page.
  connect(searchBar_->searchButton(), &QToolButton::clicked, this, [this] {
    searchBar_->cancelPending();
    search_->clear();
    vm_->loadDatas();
  });
  // An empty typed text loads every customer, because loadDatas treats it the same as no keyword.
  connect(searchBar_, &ListSearchBar::searched, this, [this](const QString& text) { vm_->loadDatas(text); });
  column->addWidget(searchBar_);

  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("guestScrollArea"));
  // Stops a second fetch while one is running, and stops paging once loadMore has hit an empty
  // page.
  list_->canLoadMore = [this] { return vm_->hasMore && !vm_->isLoading(); };
  list_->onLoadMore = [this] { vm_->loadMore(); };
  // Rows are keyed by local id, with 0 for a customer that has none. Cards are built on demand
  // from the row index.
  list_->setRows(vm_->guests, [](const GuestModel& g) { return g.id.value_or(0); }, [this](int i) { return buildCard(i); });
  // The selection stores both the local and the server id of each row, so the delete can pass each
  // list to the view model.
  list_->setSelection(&selection_, [this](int i) {
    const GuestModel& g = vm_->guests.at(i);
    return ListSelection::Ids{g.id, g.idBackEnd};
  });
  column->addWidget(list_, 1);

  // Passes the page, the loading flag and hasMore so the list can update itself after each load.
  connect(vm_, &ViewModel::changed, this, [this] { list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore); });
  QTimer::singleShot(0, this, &IndexScreen::initSettings);
}

void IndexScreen::initSettings() {
  loadSettingsCache();
  // Read before the first rebuild, so the first cards already know whether to show the cloud icon.
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  menu_->setOnline(isOnline_);
  list_->rebuild();
  // The first page in a turn of its own, after the empty screen has been drawn.
  QTimer::singleShot(0, this, [this] { vm_->loadDatas(); });
}

void IndexScreen::reloadFirstPage() {
  // The field keeps its text; the list shows every customer again.
  list_->rebuildAfterLoad();
  vm_->loadDatas();
}

QScrollArea* IndexScreen::scrollArea() const { return list_; }
const QList<ExpandableCard*>& IndexScreen::cards() const { return list_->cards(); }

ExpandableCard* IndexScreen::buildCard(int index) {
  // index must lie within vm_->guests. The values the card's lambdas need are copied, because a
  // later load replaces the list.
  const GuestModel& customer = vm_->guests[index];
  const qint64 id = customer.id.value_or(0);

  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(8);
  headRow->addWidget(ListRowParts::leadingMark(selection_.isSelectionMode, selection_.isSelected(customer.id), id, head,
                                               [this, index] { toggleSelection(index); }));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(4);
  // When the short name is set, it becomes the title and the full name the subtitle. Without it,
  // both lines show the full name.
  const QString shortName = customer.nameSort.value_or(QString());
  auto* title = new ElidedLabel(shortName.isEmpty() ? customer.name : shortName, head);
  title->setObjectName(QStringLiteral("titleLabel"));
  ListRowParts::setTextColor(title, QColor(0x21, 0x21, 0x21), true);
  titleRow->addWidget(title, 1);
  ListRowParts::addRatingStars(titleRow, customer.customerRating.value_or(0), 16, head);
  // CloudIcon gets true only when synced is exactly 1. A missing value or any other value gives
  // false.
  if (isOnline_) titleRow->addWidget(new CloudIcon(customer.synced.value_or(0) == 1, head));
  // The eye icon scales with the font setting: at scale 1.5 it is qRound(27.0), so 27 px.
  const int eyeSize = qRound(18 * getFontSizeScale());
  auto* eye = ListRowParts::iconButton(AppIcon::Eye, kBlue, QStringLiteral("edit"), "eyeButton", head, eyeSize);
  // A copy, because the click handlers outlive this call and vm_->guests may be reloaded before a
  // click.
  const GuestModel shown = customer;
  connect(eye, &QToolButton::clicked, this, [this, shown] { showGuestModal(this, shown); });
  titleRow->addWidget(eye);
  texts->addLayout(titleRow);
  auto* subtitle = new ElidedLabel(customer.name, head);
  ListRowParts::setTextColor(subtitle, QColor(0x75, 0x75, 0x75));
  texts->addWidget(subtitle);
  headRow->addLayout(texts, 1);

  // Built when the card first opens: a page of closed cards costs only their head lines.
  auto makeBody = [this, id, shown, shortName]() -> QWidget* {
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 4, 0, 0);
    bodyColumn->setSpacing(4);
    const auto text = [](const RecordValue::OptText& value) { return value.value_or(QString()); };
    bodyColumn->addWidget(detailLine(translate(QStringLiteral("name")) + QLatin1Char(' ') + shortName, body));
    bodyColumn->addWidget(detailLine(translate(QStringLiteral("tax_code")) + QStringLiteral(": ") + text(shown.taxCode) +
                                         QStringLiteral(" ") + translate(QStringLiteral("phone")) + QStringLiteral(": ") +
                                         text(shown.phone) + QLatin1Char(' '),
                                     body));
    bodyColumn->addWidget(
        detailLine(translate(QStringLiteral("address")) + QLatin1Char(' ') + text(shown.address) + QLatin1Char(' '), body));
    bodyColumn->addWidget(ListRowParts::divider(body));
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
    return body;
  };
  auto* card = new ExpandableCard(head, makeBody);
  card->setProperty("guestId", id);
  return card;
}

void IndexScreen::toggleSelection(int index) { list_->toggle(index); }

void IndexScreen::openForm(const QVariantMap& arguments) {
  // The form pops with a NotifyBack. Any other result, such as going back without saving, gives
  // none and nothing happens.
  Navigator::of(this)->pushNamed(QStringLiteral("/pos-guest-add"), arguments).then(this, [this](const QVariant& result) {
    const auto back = notifyBackOf(result);
    if (!back) return;
    UIHelpers::showSnackBar(this, *back);
    // The snack bar shows either way, but only a successful save reloads the first page.
    if (back->status) reloadFirstPage();
  });
}

void IndexScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::select:
      return list_->startSelecting();
    case BillAction::selectAll:
      return list_->selectAll();
    case BillAction::deleteSelected:
      // With nothing selected, the entry does nothing. Otherwise the delete starts on the next
      // turn, after the menu handler has returned.
      if (selection_.selectedIds.isEmpty()) return;
      QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      return;
    case BillAction::sync:
      // Customers come only with the full download of the POS hub.
      return;
  }
}

// confirmDelete gets the count of selected customers, and the delete runs only if the user agrees.
void IndexScreen::deleteSelected() {
  ListRowParts::confirmDelete(this, selection_.selectedIds.size())
      .then(this, [this](bool agreed) {
        if (!agreed) return;
        vm_->deleteMultiple(isOnline_, selection_.ids(), selection_.backendIds()).then(this, [this](const NotifyBack& result) {
          UIHelpers::showSnackBar(this, result);
          // The selection clears after any result. The list reloads only on success, so after a
          // failure the rows stay as they were shown.
          list_->clearSelection();
          if (result.status) reloadFirstPage();
        });
      });
}

}  // namespace guest
