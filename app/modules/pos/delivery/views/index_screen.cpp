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
      [this] {
        selection_.startSelecting();
        refreshSelection();
      },
      [this] {
        selection_.selectAll(shown_, [](const DeliveryModel& d) { return ListSelection::Ids{d.id, d.idBackend}; });
        refreshSelection();
      },
      [this] {
        if (!selection_.selectedIds.isEmpty()) QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      },
      // A further carrier list above this one.
      {ListMenuAction{AppIcons::icon(AppIcon::LocalShipping), translate(QStringLiteral("delivery")),
                      [this] { Navigator::of(this)->pushNamed(QStringLiteral("/pos-delivery")); }, QColor()}},
      appBar);
  actions_->setObjectName(QStringLiteral("listActions"));
  appBar->addAction(actions_);
  column->addWidget(appBar);

  auto* searchBar = new ListSearchBar(QStringLiteral("input_name_or_sku"), QStringLiteral("create_delivery"), this);
  search_ = searchBar->field();
  connect(searchBar->addButton(), &QToolButton::clicked, this, [this] { openForm(std::nullopt); });
  connect(searchBar->searchButton(), &QToolButton::clicked, this, [this] {
    search_->clear();
    vm_->setKeyword(QString());
  });
  connect(search_, &QLineEdit::textEdited, vm_, &DeliveryViewModel::setKeyword);
  column->addWidget(searchBar);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("deliveryList"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  listBox_ = new QWidget(scroll);
  list_ = new QVBoxLayout(listBox_);
  list_->setContentsMargins(12, 4, 12, 12);
  list_->setSpacing(6);
  list_->addStretch();
  scroll->setWidget(listBox_);
  column->addWidget(scroll, 1);

  connect(vm_, &ViewModel::changed, this, &IndexScreen::rebuild);
  QTimer::singleShot(0, this, [this] {
    loadSettingsCache();
    vm_->loadDatas();
  });
}

void IndexScreen::rebuild() {
  // A card may be the one whose tap asked for this: it goes once its event is over.
  for (ExpandableCard* card : cards_) {
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  // A reload forgets the search text: so does the field.
  if (vm_->keyword.isEmpty() && !search_->text().isEmpty()) search_->clear();
  shown_ = vm_->shown();
  actions_->setCanDelete(selection_.isSelectionMode);
  for (int i = 0; i < shown_.size(); ++i) {
    ExpandableCard* card = buildCard(i);
    list_->insertWidget(list_->count() - 1, card);
    cards_ << card;
  }
}

ExpandableCard* IndexScreen::buildCard(int index) {
  const DeliveryModel& carrier = shown_[index];
  auto* head = new QWidget;
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(ListRowParts::leadingMark(selection_.isSelectionMode, selection_.isSelected(carrier.id),
                                          carrier.id.value_or(0), head, [this, index] { toggleSelection(index); }));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto* name = new ElidedLabel(carrier.name, head);
  name->setObjectName(QStringLiteral("nameLabel"));
  name->setStyleSheet(QStringLiteral("font-weight: bold; color: #212121;"));
  texts->addWidget(name);
  if (carrier.description && !carrier.description->isEmpty()) {
    auto* description = new ElidedLabel(*carrier.description, head);
    description->setStyleSheet(QStringLiteral("color: #757575;"));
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
  auto* card = new ExpandableCard(head, nullptr, listBox_);
  if (auto* arrow = card->findChild<QLabel*>(QStringLiteral("expandArrow"))) arrow->hide();
  card->setSelected(selection_.isSelected(carrier.id));
  connect(card, &ExpandableCard::tapped, this, [this, card] {
    const int i = int(cards_.indexOf(card));
    if (i < 0 || i >= shown_.size()) return;
    if (selection_.isSelectionMode) return toggleSelection(i);
    openForm(shown_[i]);
  });
  connect(card, &ExpandableCard::longPressed, this, [this, card] {
    const int i = int(cards_.indexOf(card));
    if (i >= 0) toggleSelection(i);
  });
  return card;
}

void IndexScreen::toggleSelection(int index) {
  if (index < 0 || index >= shown_.size()) return;
  selection_.toggle(shown_[index].id, shown_[index].idBackend);
  refreshSelection();
}

void IndexScreen::refreshSelection() {
  // Check boxes come and go with selection mode: simply build the cards anew.
  rebuild();
}

void IndexScreen::openForm(const std::optional<DeliveryModel>& carrier) {
  QVariantMap arguments;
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
        selection_.clear();
        if (result.status)
          vm_->loadDatas();
        else
          rebuild();
      });
}

}  // namespace delivery
