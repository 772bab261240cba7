#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/categories/models/pos_category_model.h"

// The category list: its newest 20 categories, and the deletion of the selected ones
// (local first, then on the server while online).
class CategoryViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit CategoryViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  QString keyword;
  QList<PosCategoryModel> items;
  bool hasMore = true;  // the last page came back full

  // Reads the 20 newest categories whose name contains the keyword (all of them without one).
  // A database error keeps the rows shown and goes to the debug console.
  NotifyBack loadDatas(const std::optional<QString>& keyword = std::nullopt);
  // "select_items_to_delete" without local ids; "sys_error" when the server refused (the
  // local rows stay deleted); "success"; "Có lỗi xảy ra: " + error.
  NotifyFuture deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends);
};
