/*
 * Shows the till's cart lines in a grid and lets one line at a time be edited in a dialog.
 * CartTableView lays out a header row and then one row per line; its buttons pass the line at that
 * row index to the owner's callbacks. The table does not change its own rows, except for the held
 * copy when an edit is accepted. A tap on a price opens CartLineDialog, which shows only the
 * fields that CartLineEdit allows for the line and the discount type. Its save checks the field
 * texts through CartLineEdit::save and stays open with an error notice on failure. On acceptance
 * the table applies the dialog's result to its copy of the line and reports it through
 * onQuantityChanged with an unchanged quantity. Labels are written only in the constructor, so new
 * figures show after the owner builds a new table.
 */
#include "modules/pos/pos/widgets/cart_table_view.h"
#include <limits>

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "ui/amount_line_edit.h"
#include "ui/app_icons.h"
#include "ui/ui_helpers.h"

namespace {

// How long, in milliseconds, a rejected edit's notice stays up.
constexpr int kInvalidPriceMs = 4000;

// The current stored amount, shown beside a field's label for reference while the field is edited.
QLabel* greyAmount(double value, QWidget* parent) {
  auto* label = new QLabel(formatMoney(value), parent);
  label->setStyleSheet(QStringLiteral("color: grey;"));
  return label;
}

}  // namespace

CartLineDialog::CartLineDialog(QString priceDiscountType, CartItemModel line, QWidget* parent)
    : QDialog(parent), priceDiscountType_(std::move(priceDiscountType)), line_(std::move(line)) {
  setWindowTitle(line_.name);
  setObjectName(QStringLiteral("cartLineDialog"));
  // The prefilled texts remain the base for save, so a field that is not shown keeps its prefilled
  // value.
  fields_ = CartLineEdit::prefill(line_);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(line_.name, this);
  title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  layout->addWidget(title);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // Each optional field is created only when shown; otherwise its pointer stays null, which save
  // checks before reading it.
  if (CartLineEdit::showsName(line_)) {
    name_ = new QLineEdit(fields_.name, this);
    name_->setObjectName(QStringLiteral("lineName"));
    form->addRow(translate(QStringLiteral("product_name")), name_);
  }
  if (CartLineEdit::showsPriceIn(line_)) {
    priceIn_ = addAmountField(translate(QStringLiteral("price_in")), fields_.priceIn);
    priceIn_->setObjectName(QStringLiteral("linePriceIn"));
    auto* label = new QWidget(this);
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(translate(QStringLiteral("price_in")), label));
    // A line with no buying price shows 0 here.
    row->addWidget(greyAmount(line_.priceIn.value_or(0), label));
    form->addRow(label, priceIn_);
  }
  if (CartLineEdit::showsDiscount(priceDiscountType_)) {
    discount_ = addAmountField(translate(QStringLiteral("discount")), fields_.discount);
    discount_->setObjectName(QStringLiteral("lineDiscount"));
    form->addRow(translate(QStringLiteral("discount")), discount_);
  }
  if (CartLineEdit::showsNewPrice(priceDiscountType_)) {
    price_ = addAmountField(translate(QStringLiteral("price_out_new")), fields_.price);
    price_->setObjectName(QStringLiteral("linePrice"));
    auto* label = new QWidget(this);
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(translate(QStringLiteral("price_out_new")), label));
    row->addWidget(greyAmount(line_.price.value_or(0), label));
    form->addRow(label, price_);
  }
  auto* buttons = new QHBoxLayout;
  auto* saveButton = new QPushButton(AppIcons::icon(AppIcon::AddCircle, Qt::white), translate(QStringLiteral("save")), this);
  saveButton->setObjectName(QStringLiteral("lineSave"));
  saveButton->setStyleSheet(QStringLiteral("background: #43A047; color: white; padding: 6px 12px;"));
  auto* cancelButton = new QPushButton(AppIcons::icon(AppIcon::Close, Qt::white), translate(QStringLiteral("cancel")), this);
  cancelButton->setObjectName(QStringLiteral("lineCancel"));
  cancelButton->setStyleSheet(QStringLiteral("background: #F4511E; color: white; padding: 6px 12px;"));
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
  connect(saveButton, &QPushButton::clicked, this, &CartLineDialog::save);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* CartLineDialog::addAmountField(const QString& label, const QString& text) {
  // Every amount field is filtered by this dialog; the name field is not, so a tap on it keeps its
  // text.
  auto* field = new AmountLineEdit(getDecimalSetting(), this);
  field->setPlaceholderText(label);
  field->setText(text);
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  field->installEventFilter(this);
  return field;
}

bool CartLineDialog::eventFilter(QObject* watched, QEvent* event) {
  // A tap on an amount field starts it over: empty, the cursor at the start.
  if (event->type() == QEvent::MouseButtonPress) {
    // qobject_cast on the watched object lets only line edits through, and only amount fields have
    // the filter installed. The press is passed on afterwards, so the field still gets focus.
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
      field->clear();
      field->setCursorPosition(0);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CartLineDialog::save() {
  // A copy, so a failed save leaves the base untouched; each retry starts from the prefill plus
  // the fields' current texts.
  CartLineEdit::Fields fields = fields_;
  if (name_) fields.name = name_->text();
  if (priceIn_) fields.priceIn = priceIn_->text();
  if (discount_) fields.discount = discount_->text();
  if (price_) fields.price = price_->text();
  // Kept so that result() can still give it once the dialog is accepted.
  result_ = CartLineEdit::save(priceDiscountType_, line_, fields);
  if (!result_.ok) {
    // The notice goes on the parent when there is one, otherwise on the dialog itself. The dialog
    // stays open so the amount can be corrected.
    UIHelpers::showPlainSnackBar(parentWidget() ? parentWidget() : this, result_.error, kInvalidPriceMs);
    return;
  }
  accept();
}

CartTableView::CartTableView(bool showDiscountColumn, QString priceDiscountType, QList<CartItemModel> items,
                             OnRemove onRemove, OnQuantityChanged onQuantityChanged, QWidget* parent)
    : QWidget(parent),
      priceDiscountType_(std::move(priceDiscountType)),
      items_(std::move(items)),
      onRemove_(std::move(onRemove)),
      onQuantityChanged_(std::move(onQuantityChanged)) {
  setObjectName(QStringLiteral("cartTable"));
  // The row cells use c++ in this same order. With the discount column the columns are name 0,
  // price 1, discount 2, quantity 3, total 4 and delete 5; without it, quantity is column 2.
  columns_ = {QStringLiteral("product_name"), QStringLiteral("price")};
  if (showDiscountColumn) columns_ << QStringLiteral("discount");
  columns_ << QStringLiteral("quantity") << QStringLiteral("total") << QStringLiteral("delete");

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  // With no vertical scroll bar, the minimum height set after the rows are built makes the whole
  // grid show at once.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* box = new QFrame(scroll);
  box->setObjectName(QStringLiteral("cartTableBox"));
  box->setStyleSheet(QStringLiteral("#cartTableBox { border: 1px solid #BDBDBD; border-radius: 8px; background: white; }"));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(16);
  scroll->setWidget(box);
  outer->addWidget(scroll);

  const double scale = getFontSizeScale();
  for (int c = 0; c < columns_.size(); ++c) {
    auto* head = new QLabel(translate(columns_[c]), box);
    head->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(head, 0, c);
  }
  for (int r = 0; r < items_.size(); ++r) {
    const CartItemModel& line = items_[r];
    const int row = r + 1;
    int c = 0;
    grid->addWidget(new QLabel(line.name, box), row, c++);
    auto* price = new QPushButton(formatMoney(line.price.value_or(0)), box);
    price->setObjectName(QStringLiteral("price_%1").arg(r));
    price->setFlat(true);
    price->setCursor(Qt::PointingHandCursor);
    price->setFocusPolicy(Qt::TabFocus);
    // Only the look depends on the discount type: the click is connected in either case.
    price->setStyleSheet(priceDiscountType_ == QStringLiteral("off")
                             ? QStringLiteral("text-align: left; border: none;")
                             : QStringLiteral("text-align: left; border: none; color: #1E88E5; text-decoration: underline;"));
    // The lambdas keep the row index, not the line, and read items_ when clicked. They therefore
    // see a line updated by an accepted dialog.
    connect(price, &QPushButton::clicked, this, [this, r] { openLineDialog(r); });
    grid->addWidget(price, row, c++);
    if (showDiscountColumn) grid->addWidget(new QLabel(formatMoney(line.discount), box), row, c++);
    auto* quantity = new QWidget(box);
    auto* q = new QHBoxLayout(quantity);
    q->setContentsMargins(0, 0, 0, 0);
    // Icon size follows the font scale, truncated: a scale of 1.25 gives 25 px.
    const int iconSize = int(20 * scale);
    auto* minus = ListRowParts::iconButton(AppIcon::RemoveCircle, QColor(0xE5, 0x39, 0x35), {}, "minus", quantity);
    minus->setObjectName(QStringLiteral("minus_%1").arg(r));
    minus->setIconSize(QSize(iconSize, iconSize));
    // A line with no unit name gets a trailing space, for example "3 ".
    auto* amount = new QLabel(QStringLiteral("%1 %2").arg(line.quantity).arg(line.unitName.value_or(QString())), quantity);
    amount->setObjectName(QStringLiteral("quantity_%1").arg(r));
    amount->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* plus = ListRowParts::iconButton(AppIcon::AddCircle, QColor(0x43, 0xA0, 0x47), {}, "plus", quantity);
    plus->setObjectName(QStringLiteral("plus_%1").arg(r));
    plus->setIconSize(QSize(iconSize, iconSize));
    for (QToolButton* button : {minus, plus}) button->setFocusPolicy(Qt::TabFocus);
    q->addWidget(minus);
    q->addWidget(amount);
    q->addWidget(plus);
    connect(minus, &QToolButton::clicked, this, [this, r] {
      const CartItemModel& l = items_[r];
      // The minus button stops at 1: a quantity of 1 makes no call, and only the delete button
      // takes a line away.
      if (l.quantity > 1) onQuantityChanged_(l, l.quantity - 1);
    });
    connect(plus, &QToolButton::clicked, this, [this, r] {
      // At the top of the quantity's range the button does nothing rather than wrap.
      const CartItemModel& l = items_[r];
      if (l.quantity < std::numeric_limits<int>::max()) onQuantityChanged_(l, l.quantity + 1);
    });
    grid->addWidget(quantity, row, c++);
    grid->addWidget(new QLabel(formatMoney(line.total), box), row, c++);
    auto* remove = ListRowParts::iconButton(AppIcon::Delete, QColor(0xE5, 0x39, 0x35), {}, "delete", box);
    remove->setObjectName(QStringLiteral("delete_%1").arg(r));
    remove->setFocusPolicy(Qt::TabFocus);
    // The owner gets the line and has to rebuild; the row stays here until then.
    connect(remove, &QToolButton::clicked, this, [this, r] { onRemove_(items_[r]); });
    grid->addWidget(remove, row, c++);
  }
  scroll->setMinimumHeight(box->sizeHint().height() + 4);
}

CartLineDialog* CartTableView::openLineDialog(int row) {
  // An index outside the lines opens nothing and returns null.
  if (row < 0 || row >= items_.size()) return nullptr;
  auto* dialog = new CartLineDialog(priceDiscountType_, items_[row], this);
  // The dialog deletes itself after closing, so the returned pointer is valid only while it is
  // open.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // finished fires on both save and cancel, so lineDialogClosed is emitted either way.
  connect(dialog, &QDialog::finished, this, &CartTableView::lineDialogClosed);
  connect(dialog, &QDialog::accepted, this, [this, row, dialog] {
    // Edits a copy and writes it back before reporting. The quantity is passed on unchanged, so
    // the owner takes in the edited line through its quantity callback.
    CartItemModel line = items_[row];
    CartLineEdit::apply(line, dialog->result());
    items_[row] = line;
    onQuantityChanged_(line, line.quantity);
  });
  // open() shows the dialog window-modal and returns at once, so the caller gets the pointer while
  // the dialog is still showing.
  dialog->open();
  return dialog;
}
