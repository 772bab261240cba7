/*
 * Shows the list of invoice templates. The constructor lays out an app bar, the left menu and a
 * card list whose row callbacks read the count, the keys and the cards from IndexViewModel::items,
 * then schedules the first load. Each changed signal from the view model redraws the list. The add
 * button or a card's pen pushes the editor, and the list is loaded again when the editor closes.
 */
#include "modules/pos/invoices/views/index_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/invoices/viewmodels/index_view_model.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace invoices {

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<IndexViewModel>()) {
  setObjectName(QStringLiteral("invoiceIndexScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("invoice_template")), this));

  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  // Closing the menu only hides it, and nothing in this screen shows it again.
  menu_ = new ResizableLeftMenu(50, 100, [this] { menu_->hide(); }, this);
  row->addWidget(menu_);
  row->addWidget(ListParts::verticalDivider(this));

  auto* area = new QWidget(this);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(12, 8, 12, 8);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  add_ = ListRowParts::iconButton(AppIcon::AddCircle, QColor(0x2e, 0x7d, 0x32), QStringLiteral("create"), "addButton", area, 26);
  top->addWidget(add_);
  column->addLayout(top);

  // Every template at once: the list has no further page; it shows its busy entry while
  // the templates are read.
  list_ = new PagedCardList(area);
  list_->setObjectName(QStringLiteral("invoiceList"));
  PagedCardList::Rows rows;
  rows.count = [this] { return int(vm_->items.size()); };
  // Rows are keyed by template id, with 0 for a template that has none.
  rows.key = [this](int i) { return vm_->items.at(i).id.value_or(0); };
  rows.build = [this](int i) { return buildCard(i); };
  list_->setRows(std::move(rows));
  column->addWidget(list_, 1);
  row->addWidget(area, 1);
  layout->addLayout(row, 1);

  connect(add_, &QToolButton::clicked, this, [this] { openEditor({}); });
  connect(vm_, &ViewModel::changed, this, &IndexScreen::redraw);
  // Draws the initial state before any data has been read.
  redraw();
  // Deferring the load to the event loop lets the constructor return, and the screen show, before
  // the query runs. Using vm_ as the context drops the call if the view model is destroyed first.
  QTimer::singleShot(0, vm_, [this] { vm_->loadDatas(); });
}

int IndexScreen::cardCount() const { return int(list_->cards().size()); }

void IndexScreen::openEditor(const QVariantMap& arguments) {
  Navigator* nav = Navigator::of(this);
  // Without a navigator above the screen, nothing opens.
  if (!nav) return;
  // Saved or not, the list is read again when the editor closes.
  nav->pushNamed(QStringLiteral("/pos-invoice-detail"), arguments).then(this, [this](const QVariant&) {
    vm_->loadDatas();
  });
}

void IndexScreen::redraw() {
  // The cards are drawn anew after each load (an edited template keeps its id).
  list_->rebuildAfterLoad();
  list_->sync(1, vm_->isLoading(), false);
}

ExpandableCard* IndexScreen::buildCard(int index) {
  const InvoiceModel& invoice = vm_->items.at(index);
  auto* head = new QWidget;
  auto* line = new QHBoxLayout(head);
  line->setContentsMargins(0, 0, 0, 0);
  // A template without an id shows 0 in its avatar.
  line->addWidget(ListRowParts::idAvatar(invoice.id.value_or(0), head));
  auto* name = new ElidedLabel(invoice.name, head);
  line->addWidget(name, 1);
  if (invoice.isDefault) {
    auto* mark = new QLabel(head);
    mark->setObjectName(QStringLiteral("defaultMarkLabel"));
    mark->setPixmap(AppIcons::pixmap(AppIcon::CheckCircle, QColor(0x2e, 0x7d, 0x32), 20));
    line->addWidget(mark);
  }
  line->addStretch(0);
  QToolButton* edit = ListRowParts::iconButton(AppIcon::Edit, QColor(0x19, 0x76, 0xd2), QStringLiteral("edit"), "editButton", head);
  // The template is copied into the QVariant when the card is built, so the editor receives the
  // values as drawn even after a reload replaces items.
  const QVariant record = QVariant::fromValue(invoice);
  connect(edit, &QToolButton::clicked, this, [this, record] { openEditor({{QStringLiteral("record"), record}}); });
  line->addWidget(edit);
  // Nothing opens below a template.
  auto* card = new ExpandableCard(head, nullptr);
  card->setObjectName(QStringLiteral("invoiceCard"));
  // The lookup is by object name; if the card has no such arrow, nothing is hidden.
  if (auto* arrow = card->findChild<QLabel*>(QStringLiteral("expandArrow"))) arrow->hide();
  return card;
}

}  // namespace invoices
