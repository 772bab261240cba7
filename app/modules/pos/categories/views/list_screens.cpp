/*
 * Shows categories or units as a column of expandable cards under a search bar, with a menu for
 * selection, deletion and opening the other list. Rows come from the subclass's view model through
 * rows() into shown_, and rebuild replaces every card with one per row, so cards_ and shown_
 * always share one order, which every tap handler relies on. The view model's changed signal
 * redraws only once a load has ended. Selection state lives in selection_: entering or leaving
 * selection mode rebuilds the cards, while other toggles only restyle them. The first settings
 * read and load wait for the event loop, after the subclass is built.
 */
#include "modules/pos/categories/views/list_screens.h"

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
#include "modules/pos/categories/viewmodels/category_view_model.h"
#include "modules/pos/categories/viewmodels/unit_view_model.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "ui/app_bar.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace pos_categories {
namespace {

const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kDark(0x42, 0x42, 0x42);

// Works for any record with these fields; synced only when exactly 1, isDefault left false for the
// subclass to set, and the whole record kept as a QVariant for the edit form.
template <typename Record>
ListRow rowOf(const Record& record) {
  ListRow row;
  row.id = record.id;
  row.idBackend = record.idBackend;
  row.name = record.name;
  row.synced = record.synced.value_or(0) == 1;
  row.isExpanded = record.isExpanded;
  row.record = QVariant::fromValue(record);
  return row;
}

}  // namespace

RecordListScreen::RecordListScreen(const ListKind& kind, ViewModel* vm, QWidget* parent) : QWidget(parent), kind_(kind) {
  setObjectName(QLatin1String(kind.objectName));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  appBar_ = new AppBar(translate(kind.titleKey), this);
  appBar_->setFixedHeight(40);
  menu_ = BillActionMenu::create<BillAction>(
      {{BillAction::select, QStringLiteral("select"), AppIcon::CheckBox},
       {BillAction::selectAll, QStringLiteral("select_all"), AppIcon::SelectAll},
       {BillAction::deleteSelected, QStringLiteral("delete_selected"), AppIcon::Delete, kRed, true},
       {BillAction::category, QStringLiteral("category"), AppIcon::Category, kBlue, true},
       {BillAction::unit, QStringLiteral("unit"), AppIcon::Ruler, kBlue, true},
       {BillAction::dowloadToApp, QStringLiteral("dowload"), AppIcon::Download, {}, false, true},
       {BillAction::uploadToServe, QStringLiteral("upload_to_serve"), AppIcon::Upload, {}, false, true}},
      [this](BillAction action) { handleMenuAction(action); }, appBar_);
  appBar_->addAction(menu_);
  column->addWidget(appBar_);

  auto* searchBar = new ListSearchBar(QStringLiteral("input_keywork_search"), QStringLiteral("add"), this);
  search_ = searchBar->field();
  // Add opens the form without a "record" argument, so it starts empty.
  connect(searchBar->addButton(), &QToolButton::clicked, this, [this] { openForm({}); });
  // The search button works as a reset: it clears the text and reloads with no keyword.
  connect(searchBar->searchButton(), &QToolButton::clicked, this, [this] {
    search_->clear();
    load(QString());
  });
  column->addWidget(searchBar);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("listScrollArea"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  listBox_ = new QWidget(scroll);
  list_ = new QVBoxLayout(listBox_);
  list_->setContentsMargins(12, 4, 12, 12);
  list_->setSpacing(6);
  // The stretch stays last, keeping the cards packed at the top.
  list_->addStretch();
  scroll->setWidget(listBox_);
  column->addWidget(scroll, 1);

  // Every change of the text narrows the list at once; Enter does nothing more.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { load(text); });
  // A load notifies as it starts and as it ends; only its end brings other rows.
  connect(vm, &ViewModel::changed, this, [this, vm] {
    if (!vm->isLoading()) rebuild();
  });
  // The subclass is complete by then: the first load and the settings run after the first frame.
  QTimer::singleShot(0, this, &RecordListScreen::initSettings);
}

// The online setting decides the cloud icons and the menu's online entries; rebuild first draws
// whatever the view model already holds.
void RecordListScreen::initSettings() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  menu_->setOnline(isOnline_);
  rebuild();
  // The rows in a turn of their own, after the empty screen has been drawn.
  QTimer::singleShot(0, this, [this] { load(QString()); });
}

void RecordListScreen::rebuild() {
  // A card may be the one whose tap asked for this: it goes once its event is over.
  for (ExpandableCard* card : cards_) {
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  // A copy of the view model's rows in their order; an expansion change goes both here and,
  // through setRowExpanded, to the view model, so the next rebuild keeps it.
  shown_ = rows();
  for (const ListRow& row : shown_) {
    ExpandableCard* card = buildCard(row);
    // Inserted just before the stretch: with three cards and the stretch, count() is 4 and the
    // card goes to position 3.
    list_->insertWidget(list_->count() - 1, card);
    cards_ << card;
  }
}

ExpandableCard* RecordListScreen::buildCard(const ListRow& row) {
  // A row without a local id uses 0 for its avatar and for finding its row.
  const qint64 id = row.id.value_or(0);
  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(8);
  if (selection_.isSelectionMode) {
    auto* check = new QCheckBox(head);
    check->setObjectName(QStringLiteral("selectCheckBox"));
    check->setChecked(selection_.isSelected(row.id));
    // The row is looked up by id when clicked; the first row with that id is toggled.
    connect(check, &QCheckBox::clicked, this, [this, id] {
      for (int i = 0; i < shown_.size(); ++i)
        if (shown_[i].id.value_or(0) == id) return toggleSelection(i);
    });
    headRow->addWidget(check);
  } else {
    headRow->addWidget(ListRowParts::idAvatar(id, head));
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(6);
  auto* title = new ElidedLabel(row.name + QLatin1Char(' '), head);
  title->setObjectName(QStringLiteral("titleLabel"));
  // Only lists whose kind marks defaults (units) colour the title and add the "default_on" badge.
  const bool isDefault = kind_.marksDefault && row.isDefault;
  ListRowParts::setTextColor(title, isDefault ? AppTheme::kSeed : QColor(0x21, 0x21, 0x21), true);
  titleRow->addWidget(title, 1);
  // The cloud icon shows the synced state, and only online.
  if (isOnline_) titleRow->addWidget(new CloudIcon(row.synced, head));
  if (isDefault) {
    auto* badge = new QLabel(translate(QStringLiteral("default_on")), head);
    badge->setObjectName(QStringLiteral("defaultBadge"));
    badge->setStyleSheet(QStringLiteral("color: #1976d2; border: 1px solid #1976d2; border-radius: 4px;"
                                        " padding: 0 4px; font-size: 11px;"));
    titleRow->addWidget(badge);
  }
  texts->addLayout(titleRow);
  auto* subtitle = new ElidedLabel(row.name, head);
  ListRowParts::setTextColor(subtitle, QColor(0x75, 0x75, 0x75));
  texts->addWidget(subtitle);
  headRow->addLayout(texts, 1);

  // Built when the card first opens: a list of closed cards costs only their head lines.
  const QVariant record = row.record;
  auto makeBody = [this, record]() -> QWidget* {
    QHBoxLayout* bodyRow = nullptr;
    QWidget* body = ListRowParts::editPanel(bodyRow);
    bodyRow->addStretch();
    auto* edit = ListRowParts::iconButton(AppIcon::Edit, kDark, QStringLiteral("edit"), "editButton", body);
    edit->setText(translate(QStringLiteral("edit")));
    edit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The captured record becomes the form's "record" argument, which opens the form for editing.
    connect(edit, &QToolButton::clicked, this, [this, record] { openForm({{QStringLiteral("record"), record}}); });
    bodyRow->addWidget(edit);
    return body;
  };
  auto* card = new ExpandableCard(head, makeBody, listBox_);
  card->setSelected(selection_.isSelected(row.id));
  // Restores the row's remembered expanded state.
  card->setExpanded(row.isExpanded, false);
  connect(card, &ExpandableCard::tapped, this, [this, card] {
    // The card's position is found at tap time and checked against shown_, since the lists are
    // replaced on each rebuild.
    const int i = int(cards_.indexOf(card));
    if (i < 0 || i >= shown_.size()) return;
    // In selection mode a tap selects instead of opening the card.
    if (selection_.isSelectionMode) return toggleSelection(i);
    shown_[i].isExpanded = !shown_[i].isExpanded;
    setRowExpanded(i, shown_[i].isExpanded);
    card->setExpanded(shown_[i].isExpanded);
  });
  // A long press toggles selection in or out of selection mode; when that changes the mode,
  // toggleSelection rebuilds.
  connect(card, &ExpandableCard::longPressed, this, [this, card] {
    const int i = int(cards_.indexOf(card));
    if (i >= 0 && i < shown_.size()) toggleSelection(i);
  });
  return card;
}

void RecordListScreen::toggleSelection(int index) {
  const ListRow& row = shown_.at(index);
  const bool wasSelecting = selection_.isSelectionMode;
  // The row is selected by both its local and its server id, which the delete needs.
  selection_.toggle(row.id, row.idBackend);
  // Check boxes come and go with selection mode: the cards are built anew then.
  if (wasSelecting != selection_.isSelectionMode) return rebuild();
  refreshSelection();
}

void RecordListScreen::refreshSelection() {
  for (int i = 0; i < cards_.size(); ++i) {
    // The check box is looked up by its object name; outside selection mode there is none.
    const bool selected = selection_.isSelected(shown_[i].id);
    cards_[i]->setSelected(selected);
    if (auto* check = cards_[i]->findChild<QCheckBox*>(QStringLiteral("selectCheckBox"))) check->setChecked(selected);
  }
}

void RecordListScreen::openForm(const QVariantMap& arguments) {
  // The pushed form's pop value arrives here; a close without a NotifyBack shows nothing, and a
  // successful save reloads every row with no keyword.
  Navigator::of(this)->pushNamed(kind_.formRoute, arguments).then(this, [this](const QVariant& result) {
    const auto back = notifyBackOf(result);
    if (!back) return;
    UIHelpers::showSnackBar(this, *back);
    if (back->status) load(QString());
  });
}

void RecordListScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::select:
      selection_.startSelecting();
      return rebuild();
    case BillAction::selectAll:
      // Selects the rows now shown, so at most the loaded page.
      selection_.selectAll(shown_, [](const ListRow& r) { return ListSelection::Ids{r.id, r.idBackend}; });
      return rebuild();
    case BillAction::deleteSelected:
      // With nothing selected the entry does nothing.
      if (selection_.selectedIds.isEmpty()) return;
      // The confirmation starts on a later turn, after the menu's handling has returned.
      QTimer::singleShot(0, this, &RecordListScreen::deleteSelected);
      return;
    case BillAction::category:
    case BillAction::unit: {
      // A new list goes on top, even over a list of the same kind.
      const QString route = action == BillAction::category ? QStringLiteral("/pos-category") : QStringLiteral("/pos-unit");
      QTimer::singleShot(0, this, [this, route] {
        if (Navigator::isMounted(this)) Navigator::of(this)->pushNamed(route);
      });
      return;
    }
    case BillAction::dowloadToApp:
    case BillAction::uploadToServe:
      // Shown online; categories and units travel with the full exchange of the POS hub.
      return;
  }
}

void RecordListScreen::deleteSelected() {
  ListRowParts::confirmDelete(this, selection_.selectedIds.size())
      .then(this, [this](bool agreed) {
        if (!agreed) return;
        // The subclass's view model deletes locally first and, online, on the server with the
        // backend ids.
        deleteMultiple(isOnline_, selection_.ids(), selection_.backendIds()).then(this, [this](const NotifyBack& result) {
          UIHelpers::showSnackBar(this, result);
          // Selection ends and the cards are rebuilt whatever the result; only a success reloads
          // the rows.
          selection_.clear();
          rebuild();
          if (result.status) load(QString());
        });
      });
}

// The category kind does not mark defaults.
IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent)
    : RecordListScreen({"categoryIndexScreen", QStringLiteral("category"), QStringLiteral("/pos-category-add"), false},
                       ctx.read<CategoryViewModel>(), parent),
      vm_(ctx.read<CategoryViewModel>()) {}

QList<ListRow> IndexScreen::rows() const {
  QList<ListRow> rows;
  for (const PosCategoryModel& category : vm_->items) rows << rowOf(category);
  return rows;
}
void IndexScreen::setRowExpanded(int index, bool expanded) {
  // The index comes from shown_, a copy of items in the same order, so it matches until a load
  // replaces items.
  if (index < vm_->items.size()) vm_->items[index].isExpanded = expanded;
}
// The returned result is dropped; the view model's changed signal brings the new rows.
void IndexScreen::load(const QString& keyword) { vm_->loadDatas(keyword); }
NotifyFuture IndexScreen::deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends) {
  return vm_->deleteMultiple(isOnline, ids, idBackends);
}

UnitScreen::UnitScreen(RouteContext& ctx, QWidget* parent)
    : RecordListScreen({"unitScreen", QStringLiteral("unit"), QStringLiteral("/pos-unit-add"), true},
                       ctx.read<UnitViewModel>(), parent),
      vm_(ctx.read<UnitViewModel>()) {}

QList<ListRow> UnitScreen::rows() const {
  QList<ListRow> rows;
  for (const UnitModel& unit : vm_->items) {
    ListRow row = rowOf(unit);
    // Units mark their default row, which buildCard shows because this kind marks defaults.
    row.isDefault = unit.isDefault.value_or(0) == 1;
    rows << row;
  }
  return rows;
}
void UnitScreen::setRowExpanded(int index, bool expanded) {
  if (index < vm_->items.size()) vm_->items[index].isExpanded = expanded;
}
void UnitScreen::load(const QString& keyword) { vm_->loadDatas(keyword); }
NotifyFuture UnitScreen::deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends) {
  return vm_->deleteMultiple(isOnline, ids, idBackends);
}

}  // namespace pos_categories
