#include "modules/pos/invoices/views/index_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/invoices/viewmodels/index_view_model.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "ui/app_bar.h"
#include "ui/clear_layout.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace invoices {

namespace {
QFrame* verticalLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  return line;
}
}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<IndexViewModel>()) {
  setObjectName(QStringLiteral("invoiceIndexScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("invoice_template")), this));

  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  menu_ = new ResizableLeftMenu(50, 100, [this] { menu_->hide(); }, this);
  row->addWidget(menu_);
  row->addWidget(verticalLine(this));

  auto* area = new QWidget(this);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(12, 8, 12, 8);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  add_ = ListRowParts::iconButton(AppIcon::AddCircle, QColor(0x2e, 0x7d, 0x32), QStringLiteral("create"), "addButton", area, 26);
  top->addWidget(add_);
  column->addLayout(top);

  body_ = new QStackedWidget(area);
  auto* scroll = new QScrollArea(body_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget(scroll);
  cards_ = new QVBoxLayout(list);
  cards_->setContentsMargins(0, 0, 0, 0);
  cards_->setSpacing(8);
  scroll->setWidget(list);
  body_->addWidget(scroll);
  body_->addWidget(UIHelpers::loadingIndicator({}, body_));
  column->addWidget(body_, 1);
  row->addWidget(area, 1);
  layout->addLayout(row, 1);

  connect(add_, &QToolButton::clicked, this, [this] { openEditor({}); });
  connect(vm_, &ViewModel::changed, this, &IndexScreen::redraw);
  redraw();
  QTimer::singleShot(0, vm_, [this] { vm_->loadDatas(); });
}

int IndexScreen::cardCount() const {
  int cards = 0;
  for (int i = 0; i < cards_->count(); ++i)
    if (cards_->itemAt(i)->widget()) ++cards;
  return cards;
}

void IndexScreen::openEditor(const QVariantMap& arguments) {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // Saved or not, the list is read again when the editor closes.
  nav->pushNamed(QStringLiteral("/pos-invoice-detail"), arguments).then(this, [this](const QVariant&) {
    vm_->loadDatas();
  });
}

void IndexScreen::redraw() {
  body_->setCurrentIndex(vm_->isLoading() ? 1 : 0);
  if (vm_->isLoading()) return;
  clearLayout(cards_);
  for (const InvoiceModel& invoice : vm_->items) {
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("invoiceCard"));
    card->setStyleSheet(QStringLiteral("#invoiceCard { background: white; border: 1px solid #e0e0e0; border-radius: 8px; }"));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(10, 8, 10, 8);
    line->addWidget(ListRowParts::idAvatar(invoice.id.value_or(0), card));
    auto* name = new ElidedLabel(invoice.name, card);
    line->addWidget(name, 1);
    if (invoice.isDefault) {
      auto* mark = new QLabel(card);
      mark->setObjectName(QStringLiteral("defaultMarkLabel"));
      mark->setPixmap(AppIcons::pixmap(AppIcon::CheckCircle, QColor(0x2e, 0x7d, 0x32), 20));
      line->addWidget(mark);
    }
    line->addStretch(0);
    QToolButton* edit = ListRowParts::iconButton(AppIcon::Edit, QColor(0x19, 0x76, 0xd2), QStringLiteral("edit"), "editButton", card);
    connect(edit, &QToolButton::clicked, this, [this, invoice] {
      openEditor({{QStringLiteral("record"), QVariant::fromValue(invoice)}});
    });
    line->addWidget(edit);
    cards_->addWidget(card);
  }
  cards_->addStretch(1);
}

}  // namespace invoices
