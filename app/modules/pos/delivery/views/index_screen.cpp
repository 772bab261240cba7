/*
 * Builds the carrier list screen: an app bar with list actions, a search bar, and a PagedCardList
 * whose rows come from shown_, the view model's filtered copy. Every changed signal of
 * DeliveryViewModel refills shown_ and redraws all cards. The first load is deferred until after
 * construction. A tap opens a carrier in the form route, and the list reloads on the form's
 * answer. Selection mode collects ids in selection_, and deleteSelected confirms and deletes those
 * ids through the view model, then reloads.
 */
#include "modules/pos/delivery/views/index_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/delivery/viewmodels/delivery_view_model.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_actions.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace delivery {

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<DeliveryViewModel>()) {
  setObjectName(QStringLiteral("deliveryIndexScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* appBar = new AppBar(translate(QStringLiteral("delivery")), this);
  actions_ = new ListActions(
      false,
      [this] { list_->startSelecting(); },
      [this] { list_->selectAll(); },
      [this] {
        // The delete is deferred so the action's handler returns before the confirm dialog opens;
        // with nothing selected it does nothing.
        if (!selection_.selectedIds.isEmpty()) QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      },
      // A further carrier list above this one.
      {ListMenuAction{AppIcons::icon(AppIcon::LocalShipping), translate(QStringLiteral("delivery")),
                      [this] { Navigator::of(this)->pushNamed(QStringLiteral("/pos-delivery")); }, QColor()}},
      appBar);
  actions_->setObjectName(QStringLiteral("listActions"));
  appBar->addAction(actions_);
  column->addWidget(appBar);

  searchBar_ = new ListSearchBar(QStringLiteral("input_name_or_sku"), QStringLiteral("create_delivery"), this);
  search_ = searchBar_->field();
  // With no record the form starts empty, so its save inserts a new carrier.
  connect(searchBar_->addButton(), &QToolButton::clicked, this, [this] { openForm(std::nullopt); });
  connect(searchBar_->searchButton(), &QToolButton::clicked, this, [this] {
    // This button clears the search. A pending typed search is cancelled first so it cannot
    // re-apply text after the field is emptied.
    searchBar_->cancelPending();
    search_->clear();
    vm_->setKeyword(QString());
  });
  // A typed search only sets the keyword and notifies; rebuild then filters the loaded rows
  // without a new query.
  connect(searchBar_, &ListSearchBar::searched, vm_, &DeliveryViewModel::setKeyword);
  column->addWidget(searchBar_);

  // Every carrier at once: the list has no further page.
  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("deliveryList"));
  PagedCardList::Rows rows;
  // Count, key and build all read shown_ when called, so they follow each rebuild. A carrier
  // without an id is keyed as 0.
  rows.count = [this] { return int(shown_.size()); };
  rows.key = [this](int i) { return shown_.at(i).id.value_or(0); };
  rows.build = [this](int i) { return buildCard(i); };
  list_->setRows(std::move(rows));
  // Each selected row is recorded with both its local id and its server id.
  list_->setSelection(&selection_, [this](int i) { return ListSelection::Ids{shown_.at(i).id, shown_.at(i).idBackend}; });
  connect(list_, &PagedCardList::selectionChanged, this, [this] { actions_->setCanDelete(selection_.isSelectionMode); });
  column->addWidget(list_, 1);

  connect(vm_, &ViewModel::changed, this, &IndexScreen::rebuild);
  // The settings cache and first load run on the event loop after the constructor returns. The
  // changed connection above is already in place, so the load's notifications reach rebuild.
  QTimer::singleShot(0, this, [this] {
    loadSettingsCache();
    vm_->loadDatas();
  });
}

void IndexScreen::rebuild() {
  // A reload forgets the search text: so does the field.
  if (vm_->keyword.isEmpty() && !search_->text().isEmpty()) search_->clear();
  // shown_ is a snapshot taken at each change; cards and taps index into it until the next change.
  shown_ = vm_->shown();
  actions_->setCanDelete(selection_.isSelectionMode);
  // The cards are drawn anew at each change (an edited carrier keeps its id).
  list_->rebuildAfterLoad();
  // The list is given page 1 and the view model's loading state.
  list_->sync(1, vm_->isLoading(), false);
}

const QList<ExpandableCard*>& IndexScreen::cards() const { return list_->cards(); }

ExpandableCard* IndexScreen::buildCard(int index) {
  const DeliveryModel& carrier = shown_[index];
  auto* head = new QWidget;
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // The mark receives the selection mode and whether this carrier's id is selected. Its callback
  // toggles the row by the index captured at build time, which stays valid because every change
  // rebuilds every card.
  row->addWidget(ListRowParts::leadingMark(selection_.isSelectionMode, selection_.isSelected(carrier.id),
                                          carrier.id.value_or(0), head, [this, index] { toggleSelection(index); }));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto* name = new ElidedLabel(carrier.name, head);
  name->setObjectName(QStringLiteral("nameLabel"));
  ListRowParts::setTextColor(name, QColor(0x21, 0x21, 0x21), true);
  texts->addWidget(name);
  // A missing or empty description adds no second line.
  if (carrier.description && !carrier.description->isEmpty()) {
    auto* description = new ElidedLabel(*carrier.description, head);
    ListRowParts::setTextColor(description, QColor(0x75, 0x75, 0x75));
    texts->addWidget(description);
  }
  row->addLayout(texts, 1);
  if (carrier.isDefault) {
    auto* badge = new QLabel(translate(QStringLiteral("default_on")), head);
    badge->setObjectName(QStringLiteral("defaultBadge"));
    badge->setStyleSheet(QStringLiteral("color: #1976d2; border: 1px solid #1976d2; border-radius: 4px;"
                                        " padding: 0 4px; font-size: 11px;"));
    row->addWidget(badge);
  }

  // Nothing opens below a carrier: a tap opens it in the form.
  // (In selection mode the list toggles the row instead.)
  auto* card = new ExpandableCard(head, nullptr);
  // The card has no body, so its expand arrow is hidden when present.
  if (auto* arrow = card->findChild<QLabel*>(QStringLiteral("expandArrow"))) arrow->hide();
  connect(card, &ExpandableCard::tapped, this, [this, card] {
    // The index is looked up at tap time from the current cards. A card no longer listed, an index
    // outside shown_, or a tap during selection does nothing.
    const int i = int(list_->cards().indexOf(card));
    if (i < 0 || i >= shown_.size() || list_->isSelecting()) return;
    openForm(shown_[i]);
  });
  return card;
}

void IndexScreen::toggleSelection(int index) { list_->toggle(index); }

void IndexScreen::openForm(const std::optional<DeliveryModel>& carrier) {
  QVariantMap arguments;
  // The carrier is passed by value in a QVariant; AddScreen reads it back under "record".
  if (carrier) arguments.insert(QStringLiteral("record"), QVariant::fromValue(*carrier));
  ListParts::onEditResult(this, Navigator::of(this)->pushNamed(QStringLiteral("/pos-delivery-add"), arguments),
                          [this] { vm_->loadDatas(); });
}

void IndexScreen::deleteSelected() {
  ListRowParts::confirmDelete(this, selection_.selectedIds.size())
      .then(this, [this](bool agreed) {
        if (!agreed) return;
        const NotifyBack result = vm_->deleteMultiple(selection_.ids());
        UIHelpers::showSnackBar(this, result);
        // The selection is cleared whether or not the delete succeeded, but only a success reloads
        // the list.
        list_->clearSelection();
        if (result.status) vm_->loadDatas();
      });
}

}  // namespace delivery
