#pragma once

#include <QStyledItemDelegate>

// Paints one row of the till's search results from SellSearchModel's roles: the name
// (medium weight, black) over the detail line (smaller, grey); a product with every
// variant out of stock is red and drawn at half opacity. The highlighted row (arrow keys)
// gets the light blue of a selected card.
class SellResultDelegate : public QStyledItemDelegate {
 public:
  explicit SellResultDelegate(QObject* parent = nullptr);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QFont nameFont(const QFont& base) const;
  QFont detailFont(const QFont& base) const;

  int detailPixels_;
};
