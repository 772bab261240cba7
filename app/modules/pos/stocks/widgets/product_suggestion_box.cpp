#include "modules/pos/stocks/widgets/product_suggestion_box.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

ProductSuggestionBox::ProductSuggestionBox(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("productSuggestionBox"));
  setStyleSheet(QStringLiteral("#productSuggestionBox { border: 1px solid #bdbdbd; border-radius: 6px; background: white; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 1, 1, 1);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("suggestionListWidget"));
  list_->setFrameShape(QFrame::NoFrame);
  // A tap picks without taking the keyboard from the code field above.
  list_->setFocusPolicy(Qt::NoFocus);
  column->addWidget(list_);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(list_->row(item)); });
  hide();
}

void ProductSuggestionBox::setProducts(const QList<ProductModel>& products) {
  products_ = products;
  list_->clear();
  for (const ProductModel& product : products_) {
    auto* item = new QListWidgetItem(list_);
    auto* entry = new QLabel(QStringLiteral("%1<br><span style='color:#757575; font-size:12px'>Giá: ₫</span>")
                                 .arg(product.name.toHtmlEscaped()));
    entry->setTextFormat(Qt::RichText);
    entry->setContentsMargins(12, 6, 12, 6);
    // The label only paints the entry: a press and its release both go to the list, which
    // makes them a tap however long the finger rests (a rich-text label would keep the
    // release to itself).
    entry->setAttribute(Qt::WA_TransparentForMouseEvents);
    item->setSizeHint(entry->sizeHint());
    list_->setItemWidget(item, entry);
  }
  int height = 2;
  for (int i = 0; i < list_->count(); ++i) height += list_->sizeHintForRow(i);
  setFixedHeight(qMin(height + 4, kMaxHeight));
  setVisible(!products_.isEmpty());
}

void ProductSuggestionBox::pick(int index) {
  if (index < 0 || index >= products_.size()) return;
  const ProductModel product = products_.at(index);
  emit picked(product);
}
