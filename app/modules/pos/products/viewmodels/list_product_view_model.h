#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/products/models/product_model.h"

// The product list: pages of 20 products, newest first, each with its variants, their
// stock and the unit's name; and the deletion of the selected products (local first,
// then on the server while online).
class ListProductViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ListProductViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  static constexpr int kPageSize = ProductModel::kPageSize;

  bool hasMore = true;
  int page = 1;  // the last page loaded
  QString keyword;
  QList<ProductModel> products;

  // First page for the keyword (none counts as ""). An error is logged, keeps the rows
  // shown and stops paging until the next load.
  NotifyBack loadDatas(const std::optional<QString>& keyword = std::nullopt);
  // Next page. Does nothing (and does not notify) while a load runs or after the last
  // page: the screen calls it whenever the end of the list is in view.
  NotifyBack loadMore();
  // "select_items_to_delete" without ids; "success"; "sys_error" when the server refused
  // (the local rows stay deleted); "Có lỗi xảy ra: " + error when the local delete failed.
  NotifyFuture deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& backendIds);

  // A page of products with their variants, their stock and the unit's name, as the list
  // shows them.
  static QList<ProductModel> fillPage(QList<ProductModel> page);
};
