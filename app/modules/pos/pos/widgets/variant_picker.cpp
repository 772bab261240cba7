/*
 * Builds a modal picker for one product's variants and reports each variant the user adds through
 * the `Add` callback. The constructor makes one row per variant with two `Tappable` cells, and
 * fills `rows_` and `inStock_` in the same order as `variants_`, so one index addresses all three
 * lists. Clicks and keys both end in `add()`, which checks the stock again, marks the row, calls
 * `onAdd_` and closes only when asked. `choose()` moves the "chosen" property that `kChosenStyle`
 * paints. `typedSinceMove_` lets an Enter that ends typed characters pass without adding anything.
 */
#include "modules/pos/pos/widgets/variant_picker.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "config/format_helpers.h"

namespace {

const QColor kRed(0xE5, 0x39, 0x35);
const QColor kGreen(0x43, 0xA0, 0x47);
// The chosen row: the light blue of a highlighted result row.
const QString kChosenStyle = QStringLiteral("QWidget[chosen=\"true\"] { background: #E3F2FD; }");

// A cell that reacts to a click.
class Tappable : public QFrame {
 public:
  Tappable(std::function<void()> onTap, QWidget* parent) : QFrame(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Fires only when the left button is released inside the cell, so a press dragged out of the
    // cell adds nothing; the base handler runs in every case.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QFrame::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

// A variant with no stock figure counts as 0, so it is shown out of stock and disabled; the cast
// truncates, so 0.9 reads as 0.
int stockOf(const ProductVariantModel& variant) { return int(variant.stockQuantity.value_or(0)); }

}  // namespace

VariantPicker::VariantPicker(const ProductModel& product, Add onAdd, QWidget* parent)
    : QDialog(parent), variants_(product.variants), onAdd_(std::move(onAdd)) {
  setObjectName(QStringLiteral("variantPicker"));
  // The dialog deletes itself once closed, so a caller holding the pointer must not use it after
  // the picker closes.
  setAttribute(Qt::WA_DeleteOnClose);
  // No child takes the focus: the keys come to the picker itself.
  setFocusPolicy(Qt::StrongFocus);
  // The selector matches only rows whose "chosen" property is true; every other row keeps its
  // default background.
  setStyleSheet(kChosenStyle);
  setMinimumWidth(320);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(product.name, this);
  title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  layout->addWidget(title);
  const QString unit = product.unitName.value_or(QString());
  for (int i = 0; i < variants_.size(); ++i) {
    const ProductVariantModel& variant = variants_[i];
    // Stock of 0 or below (including a missing figure) dims and disables the row; exactly 1 is
    // enough to sell.
    const bool inStock = stockOf(variant) >= 1;
    // The row is a named container of the two cells; tests and the style sheet find it.
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("variant_%1").arg(i));
    row->setAttribute(Qt::WA_StyledBackground);
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(4, 2, 4, 2);
    // Each lambda captures the row index, which is valid for `variants_`, `rows_` and `inStock_`
    // alike because all three are filled in this loop.
    auto* left = new Tappable([this, i] { add(i, true); }, row);
    left->setObjectName(QStringLiteral("variantName"));
    auto* leftText = new QVBoxLayout(left);
    leftText->setContentsMargins(0, 0, 0, 0);
    leftText->addWidget(new QLabel(variant.name.value_or(QString()), left));
    leftText->addWidget(new QLabel(formatMoney(variant.price), left));
    auto* right = new Tappable([this, i] { add(i, false); }, row);
    right->setObjectName(QStringLiteral("variantStock"));
    auto* rightText = new QHBoxLayout(right);
    rightText->setContentsMargins(0, 0, 0, 0);
    // Figure then unit, e.g. stock 3 with unit "kg" reads "3 kg"; with no unit the text ends in a
    // space.
    auto* stock = new QLabel(QStringLiteral("%1 %2").arg(stockOf(variant)).arg(unit), right);
    stock->setStyleSheet(QStringLiteral("color: %1;").arg(inStock ? kGreen.name() : kRed.name()));
    rightText->addWidget(stock);
    cells->addWidget(left, 1);
    cells->addWidget(right);
    if (!inStock) {
      auto* effect = new QGraphicsOpacityEffect(row);
      effect->setOpacity(0.4);
      row->setGraphicsEffect(effect);
      // A disabled row and its cells receive no mouse events, and `add()` also refuses
      // out-of-stock indexes.
      row->setEnabled(false);
    }
    layout->addWidget(row);
    rows_ << row;
    inStock_ << inStock;
  }
  // Chooses the first row in stock; when none is, `chosen_` stays -1, and Up, Down and Enter do
  // nothing.
  for (int i = 0; i < inStock_.size(); ++i) {
    if (!inStock_[i]) continue;
    choose(i);
    break;
  }
}

void VariantPicker::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Opened from the code input or the result list: the keys that follow are the picker's.
  activateWindow();
  setFocus(Qt::PopupFocusReason);
}

void VariantPicker::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Down:
      step(1);
      return;
    case Qt::Key_Up:
      step(-1);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A scanner typing "123" then Enter sets the flag on '1'; that Enter clears it and adds
      // nothing, and the next Enter adds the chosen variant.
      if (typedSinceMove_) {
        typedSinceMove_ = false;  // a code typed here ended: it sells nothing
        return;
      }
      if (chosen_ >= 0) add(chosen_, true);
      return;
    case Qt::Key_Escape:
      QDialog::keyPressEvent(event);  // rejects: closes, adds nothing
      return;
    default:
      // Only keys that produce a printable character set the flag; Shift alone has empty text and
      // leaves it unchanged.
      if (!event->text().isEmpty() && event->text().at(0).isPrint()) typedSinceMove_ = true;
      QDialog::keyPressEvent(event);
  }
}

void VariantPicker::choose(int index) {
  auto mark = [this](int row, bool on) {
    // Skips -1, the case of the first `choose()` when no row was marked yet.
    if (row < 0) return;
    QWidget* widget = rows_[row];
    widget->setProperty("chosen", on);
    // The style sheet reads the property when the widget is polished.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
  };
  mark(chosen_, false);
  chosen_ = index;
  mark(chosen_, true);
}

void VariantPicker::step(int direction) {
  typedSinceMove_ = false;
  if (chosen_ < 0) return;
  // Walks from the chosen row in one direction over rows in stock and stops at either end without
  // wrapping: with rows 0 and 2 in stock, Down from 0 lands on 2, and Down again stays on 2.
  for (int i = chosen_ + direction; i >= 0 && i < inStock_.size(); i += direction) {
    if (!inStock_[i]) continue;
    choose(i);
    return;
  }
}

void VariantPicker::add(int index, bool close) {
  // The same guard serves clicks and Enter; `choose()` first makes a clicked row the highlighted
  // one before the callback runs.
  if (index < 0 || index >= variants_.size() || !inStock_[index]) return;
  choose(index);
  if (onAdd_) onAdd_(variants_[index]);
  if (close) accept();
}
