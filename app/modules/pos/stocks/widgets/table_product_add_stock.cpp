#include "modules/pos/stocks/widgets/table_product_add_stock.h"
#include <algorithm>
#include <limits>
#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/app_icons.h"

QuantityInput::QuantityInput(int quantity, OnChanged onChanged, QWidget* parent)
    : QLineEdit(QString::number(quantity), parent), quantity_(quantity), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("quantityLineEdit"));
  setFixedWidth(50);
  setAlignment(Qt::AlignCenter);
  setInputMethodHints(Qt::ImhDigitsOnly);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #bdbdbd; border-radius: 4px; padding: 2px; }"));
  connect(this, &QLineEdit::returnPressed, this, &QuantityInput::take);
}

void QuantityInput::setQuantity(int quantity) {
  // A text being typed stays while the line's quantity is the one it had: a redraw for
  // another line (a scan that added one) must not wipe it.
  if (quantity == quantity_) return;
  quantity_ = quantity;
  if (text() == QString::number(quantity)) return;
  QTimer::singleShot(0, this, [this] {
    if (text() != QString::number(quantity_)) setText(QString::number(quantity_));
  });
}

void QuantityInput::take() {
  bool ok = false;
  const QString typed = text().trimmed();
  const int value = typed.toInt(&ok);
  // toInt accepts "+3" and "-0": only plain digits count.
  const bool whole = ok && !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); });
  if (!whole) {
    setText(QString::number(quantity_));
    return;
  }
  if (value == quantity_) return;
  if (onChanged_) onChanged_(value);
}

void QuantityInput::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  take();
}

TableProductAddStock::TableProductAddStock(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("tableProductAddStock"));
  setFrameShape(QFrame::StyledPanel);
  setStyleSheet(QStringLiteral("#tableProductAddStock { border: 1px solid #e0e0e0; border-radius: 6px; }"));
  // A long name widens the table: the form around it then scrolls sideways.
  layout_ = new QGridLayout(this);
  layout_->setContentsMargins(1, 1, 1, 1);
  layout_->setHorizontalSpacing(0);
  layout_->setVerticalSpacing(0);
  hide();
}

TableProductAddStock::~TableProductAddStock() { detach(); }

void TableProductAddStock::detach() {
  // Taken down with the keyboard in a quantity, the field loses it while everything
  // around it is already half gone: what it would take goes nowhere.
  onRemove = nullptr;
  onQuantityChanged = nullptr;
  for (QuantityInput* input : std::as_const(inputs_)) input->detach();
}

void TableProductAddStock::setLines(const QList<StockItemModel>& lines) {
  const QList<StockItemModel> before = std::exchange(lines_, lines);
  const auto sameLine = [](const StockItemModel& a, const StockItemModel& b) {
    return a.productId == b.productId && a.variantId == b.variantId && a.product.name == b.product.name &&
           a.variantName == b.variantName;
  };
  // Lines added behind the ones shown get rows of their own: the rows above stay, with
  // a quantity being typed in one of them and the keyboard it holds.
  const bool sameHead = !before.isEmpty() && before.size() == inputs_.size() && lines_.size() >= before.size() &&
                        std::equal(before.begin(), before.end(), lines_.begin(), sameLine);
  if (!sameHead) return rebuild();
  for (int i = 0; i < before.size(); ++i) inputs_[i]->setQuantity(lines_[i].quantity);
  for (int i = int(before.size()); i < lines_.size(); ++i) addRow(i);
}

void TableProductAddStock::takeTyped() {
  // Only what the person typed: a field whose text still waits to follow its line's new
  // quantity (a plus tapped this very turn) holds no typing.
  for (QuantityInput* input : std::as_const(inputs_))
    if (input->isModified()) input->take();
}

void TableProductAddStock::rebuild() {
  // The old rows' indexes no longer name their lines: a field leaving with a typed text
  // must not hand it to whatever line now has its index.
  for (QuantityInput* input : std::as_const(inputs_)) input->detach();
  while (QLayoutItem* item = layout_->takeAt(0)) {
    // A button of the old rows may be the one being clicked: it goes after the click,
    // but leaves the table at once.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    delete item;
  }
  inputs_.clear();
  setVisible(!lines_.isEmpty());
  if (lines_.isEmpty()) return;

  int col = 0;
  for (const char* key : {"product_name", "quantity", "delete"}) {
    auto* heading = new QLabel(translate(QString::fromLatin1(key)), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    heading->setContentsMargins(10, 8, 10, 8);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    addCell(heading, 0, col++, QStringLiteral("#eeeeee"));
  }
  layout_->setColumnStretch(0, 1);
  for (int i = 0; i < lines_.size(); ++i) addRow(i);
}

void TableProductAddStock::addCell(QWidget* w, int row, int col, const QString& background) {
  w->setStyleSheet(w->styleSheet() + QStringLiteral("background: %1;").arg(background));
  layout_->addWidget(w, row, col);
  w->show();
}

void TableProductAddStock::addRow(int i) {
  const StockItemModel& line = lines_[i];
  const int row = i + 1;
  const QString background = QStringLiteral("white; border-top: 1px solid #eeeeee");
  auto* name = new QLabel(line.product.name + QLatin1Char(' ') + line.variantName.value_or(QString()), this);
  name->setObjectName(QStringLiteral("lineNameLabel"));
  name->setContentsMargins(10, 6, 10, 6);
  name->setMinimumWidth(180);
  addCell(name, row, 0, background);

  auto* quantityBox = new QWidget(this);
  auto* quantityRow = new QHBoxLayout(quantityBox);
  quantityRow->setContentsMargins(6, 2, 6, 2);
  quantityRow->setSpacing(2);
  auto* minus = new QToolButton(quantityBox);
  minus->setObjectName(QStringLiteral("minusButton"));
  minus->setIcon(AppIcons::icon(AppIcon::RemoveCircle, QColor(0xf4, 0x43, 0x36)));
  minus->setAutoRaise(true);
  connect(minus, &QToolButton::clicked, this, [this, i] {
    if (i < lines_.size() && lines_[i].quantity > minusFloor && onQuantityChanged) onQuantityChanged(i, lines_[i].quantity - 1);
  });
  auto* input = new QuantityInput(line.quantity, [this, i](int quantity) {
    if (onQuantityChanged) onQuantityChanged(i, quantity);
  }, quantityBox);
  auto* plus = new QToolButton(quantityBox);
  plus->setObjectName(QStringLiteral("plusButton"));
  plus->setIcon(AppIcons::icon(AppIcon::AddCircle, QColor(0x4c, 0xaf, 0x50)));
  plus->setAutoRaise(true);
  connect(plus, &QToolButton::clicked, this, [this, i] {
    // At the top of the quantity's range the button does nothing rather than wrap.
    if (i < lines_.size() && lines_[i].quantity < std::numeric_limits<int>::max() && onQuantityChanged)
      onQuantityChanged(i, lines_[i].quantity + 1);
  });
  // Reached by Tab, never taken by a click: the keyboard stays with the code field's
  // scanner (the quantity field, typed into, takes it as usual).
  for (QToolButton* button : {minus, plus}) button->setFocusPolicy(Qt::TabFocus);
  quantityRow->addWidget(minus);
  quantityRow->addWidget(input);
  quantityRow->addWidget(plus);
  inputs_ << input;
  addCell(quantityBox, row, 1, background);

  auto* deleteBox = new QWidget(this);
  auto* deleteRow = new QHBoxLayout(deleteBox);
  deleteRow->setContentsMargins(6, 2, 6, 2);
  auto* remove = new QToolButton(deleteBox);
  remove->setObjectName(QStringLiteral("deleteButton"));
  remove->setIcon(AppIcons::icon(AppIcon::Delete, QColor(0xf4, 0x43, 0x36)));
  remove->setToolTip(translate(QStringLiteral("delete")));
  remove->setAutoRaise(true);
  remove->setFocusPolicy(Qt::TabFocus);
  connect(remove, &QToolButton::clicked, this, [this, i] {
    if (onRemove) onRemove(i);
  });
  deleteRow->addWidget(remove);
  addCell(deleteBox, row, 2, background);
}
