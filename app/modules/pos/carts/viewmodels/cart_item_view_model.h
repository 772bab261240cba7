#pragma once

#include <QList>
#include <QString>

#include "config/view_model.h"
#include "modules/pos/carts/models/cart_item_model.h"

// The pages of sale lines of the line search: 100 lines a page, newest first.
class CartItemViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit CartItemViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool hasMore = true;
  int page = 1;
  int pageSize = CartItemModel::kPageSize;
  QList<CartItemModel> items;
  QString keyword;

  // First page for the keyword; ignored while a load runs.
  void loadDatas(const QString& keyword);
  // Next page with the stored keyword; nothing while loading or after the last page.
  void loadMore();
};
