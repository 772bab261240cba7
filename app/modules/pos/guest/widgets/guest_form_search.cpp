/*
 * Implements a customer picker. Each text change restarts a single-shot timer; when it fires,
 * GuestSearchModel searches the text, and the list view shows its rows through a custom delegate.
 * updateHeight switches the fixed height between the field alone and the field with results, and
 * is called after every text change, search and pick. A pick goes to one of three places depending
 * on how the picker was made: onSelected in mode "add_bill", the closeSheetWith_ hook set by
 * showInSheet, or the enclosing navigator. showInSheet ties the sheet to a QPromise that settles
 * only once, either with the customer or with none.
 */
#include "modules/pos/guest/widgets/guest_form_search.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPromise>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "config/translations.h"
#include "modules/pos/guest/viewmodels/guest_search_model.h"
#include "modules/pos/guest/widgets/sheet_push.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"
#include "ui/navigator.h"

namespace {

const QColor kAmber(0xff, 0xc1, 0x07);

// A result row: the title (one line, elided) with its stars, the phone below.
class GuestRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Two text lines plus 18 px: with a 14 px font height a row is 46 px. paint uses 12 px of that
  // for margins and 4 px between the lines.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), option.fontMetrics.height() * 2 + 18);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // The style draws only the background and selection here. The text is cleared so it does not
    // overlap the title and phone painted below.
    base.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, p, base.widget);

    const QRect area = option.rect.adjusted(12, 6, -12, -6);
    const int lineHeight = option.fontMetrics.height();
    const int stars = index.data(GuestSearchModel::RatingRole).toInt();
    const int starSize = lineHeight;
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    // The title width leaves room for the stars (each star plus 2 px) and a 6 px gap. A 300 px
    // area with three 16 px stars gives 300 − 54 − 6 = 240 px, and the result is clamped at zero.
    const int titleRoom = qMax(0, area.width() - stars * (starSize + 2) - 6);
    const QString title = boldMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, titleRoom);
    p->save();
    p->setFont(bold);
    p->setPen(option.palette.color(QPalette::Text));
    p->drawText(QRect(area.left(), area.top(), titleRoom, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QPixmap star = AppIcons::pixmap(AppIcon::Star, kAmber, starSize);
    // The stars start right after the elided title's actual width, not at the end of its room, so
    // they sit next to short names.
    int x = area.left() + boldMetrics.horizontalAdvance(title) + 6;
    for (int i = 0; i < stars; ++i, x += starSize + 2) p->drawPixmap(x, area.top(), star);
    p->setFont(option.font);
    p->setPen(QColor(0x75, 0x75, 0x75));
    p->drawText(QRect(area.left(), area.top() + lineHeight + 4, area.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                index.data(GuestSearchModel::PhoneRole).toString());
    p->restore();
  }
};

}  // namespace

GuestFormSearch::GuestFormSearch(std::optional<QString> mode, OnSelected onSelected, QWidget* parent)
    : QWidget(parent), mode_(std::move(mode)), onSelected_(std::move(onSelected)) {
  setObjectName(QStringLiteral("guestFormSearch"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(6);

  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("guestSearchLineEdit"));
  field_->setPlaceholderText(translate(QStringLiteral("name")) + QStringLiteral(", ") + translate(QStringLiteral("phone")) +
                             QStringLiteral(" .."));
  field_->setMinimumHeight(40);
  auto* create = new QAction(AppIcons::icon(AppIcon::AddCircle, QColor(0x21, 0x96, 0xf3)),
                             translate(QStringLiteral("create_quick_product")), field_);
  create->setObjectName(QStringLiteral("createGuestAction"));
  field_->addAction(create, QLineEdit::LeadingPosition);
  // Shown only: the search runs as the text changes.
  field_->addAction(AppIcons::icon(AppIcon::Search), QLineEdit::TrailingPosition);
  connect(create, &QAction::triggered, this, [this] {
    // Waits for the form; the results are not searched again.
    GuestSheets::pushFrom(this, QStringLiteral("/pos-guest-add"));
  });
  column->addWidget(field_);

  model_ = new GuestSearchModel(this);
  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("guestResultList"));
  list_->setModel(model_);
  list_->setItemDelegate(new GuestRowDelegate(list_));
  list_->setUniformItemSizes(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFrameShape(QFrame::NoFrame);
  column->addWidget(list_, 1);

  pause_ = new QTimer(this);
  pause_->setSingleShot(true);
  pause_->setInterval(kSearchPauseMs);
  connect(pause_, &QTimer::timeout, this, &GuestFormSearch::runSearch);
  connect(field_, &QLineEdit::textChanged, this, &GuestFormSearch::textChanged);
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    // Enter with no results does nothing. Otherwise focus moves into the list, and the first row
    // becomes current if no row is.
    if (model_->rowCount() == 0) return;
    list_->setFocus();
    if (!list_->currentIndex().isValid()) list_->setCurrentIndex(model_->index(0));
  });
  // Enter on a focused row activates it; a tap picks it (once, whatever the style).
  connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { pick(index.row()); });
  // Styles that activate on a single click already emit activated for a tap. Connecting clicked
  // only for the other styles keeps it to one pick per tap.
  if (!list_->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list_))
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });
  updateHeight();
}

QFuture<std::optional<GuestModel>> GuestFormSearch::showInSheet(QWidget* context) {
  auto promise = std::make_shared<QPromise<std::optional<GuestModel>>>();
  promise->start();
  // The first settle wins. A pick settles with the customer and then closes the sheet, and any
  // later closed signal finds the future finished and is ignored.
  auto settle = [promise](std::optional<GuestModel> customer) {
    if (promise->future().isFinished()) return;
    promise->addResult(std::move(customer));
    promise->finish();
  };
  // The picker has no mode, so pick reaches the closeSheetWith_ hook set below.
  auto* picker = new GuestFormSearch;
  BottomSheet* sheet = BottomSheet::show(context, picker);
  picker->closeSheetWith_ = [settle, sheet](const GuestModel& customer) {
    settle(customer);
    sheet->close();
  };
  connect(sheet, &BottomSheet::closed, sheet, [settle] { settle(std::nullopt); });
  return promise->future();
}

void GuestFormSearch::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Waits one turn so the field takes focus after the show has finished.
  QTimer::singleShot(0, field_, [this] { field_->setFocus(); });
}

void GuestFormSearch::textChanged() {
  // New text reopens the results after a pick.
  picked_ = false;
  updateHeight();
  pause_->start();  // restarts a pending pause: only the last text is searched
}

void GuestFormSearch::runSearch() {
  model_->search(field_->text());
  updateHeight();
}

void GuestFormSearch::pick(int row) {
  // Rows outside the model, such as -1 from an invalid index, are ignored.
  if (row < 0 || row >= model_->rowCount()) return;
  const GuestModel customer = model_->at(row);
  picked_ = true;
  updateHeight();
  if (mode_ == QLatin1String("add_bill")) {
    if (onSelected_) onSelected_(customer);
  } else if (closeSheetWith_) {
    closeSheetWith_(customer);
  } else if (Navigator* nav = Navigator::of(this)) {
    nav->maybePop(QVariant::fromValue(customer));
  }
}

void GuestFormSearch::updateHeight() {
  // The results show only when there are rows and nothing has been picked since the last text
  // change. The list's visibility follows the height just set.
  setFixedHeight(model_->rowCount() > 0 && !picked_ ? kOpenHeight : kClosedHeight);
  list_->setVisible(height() == kOpenHeight);
}
