#include "modules/pos/carts/viewmodels/cart_item_view_model.h"

#include <QDebug>
#include <exception>

void CartItemViewModel::loadDatas(const QString& newKeyword) {
  if (isLoading()) return;
  keyword = newKeyword;
  page = 1;
  items.clear();
  BusyGuard busy(this);
  try {
    items = CartItemModel::getPage(keyword, 1);
    hasMore = items.size() == pageSize;
  } catch (const std::exception&) {
    items.clear();
    hasMore = false;
  }
}

void CartItemViewModel::loadMore() {
  if (isLoading() || !hasMore) return;
  BusyGuard busy(this);
  try {
    const QList<CartItemModel> next = CartItemModel::getPage(keyword, page + 1);
    if (next.isEmpty()) {
      hasMore = false;
      return;
    }
    items += next;
    ++page;
    hasMore = next.size() == pageSize;
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ Lỗi loadMoreData: " + QString::fromUtf8(e.what());
    hasMore = false;
  }
}
