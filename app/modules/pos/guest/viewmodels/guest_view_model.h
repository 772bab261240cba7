#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/guest/models/guest_model.h"

// The customer list: pages of 20, newest first, a search text, and the deletion of the
// selected customers (local first, then on the server while online).
class GuestViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit GuestViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool hasMore = true;
  int page = 1;
  int pageSize = 20;
  QList<GuestModel> guests;
  QString keyword;

  // First page for the keyword (none counts as ""). An error leaves the loaded rows.
  void loadDatas(const std::optional<QString>& keyword = std::nullopt);
  // Next page; does nothing while loading or after an empty page.
  void loadMore();
  // "select_items_to_delete" without ids; "sys_error" when the server refused (the local
  // rows stay deleted); "success"; "Có lỗi xảy ra: " + error when the delete failed.
  NotifyFuture deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackEnds);
};
