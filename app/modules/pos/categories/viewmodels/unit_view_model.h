#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/categories/models/unit_model.h"

// The unit list: its newest 20 units, and the deletion of the selected units
// (local first, then on the server while online).
class UnitViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit UnitViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  QString keyword;
  QList<UnitModel> items;
  bool hasMore = true;  // the last page came back full

  // Reads the 20 newest units whose name contains the keyword (all of them without one).
  // A database error keeps the rows shown and goes to the debug console.
  NotifyBack loadDatas(const std::optional<QString>& keyword = std::nullopt);
  // "select_items_to_delete" without local ids; "sys_error" when the server refused (the
  // local rows stay deleted); "sys_success"; "Có lỗi xảy ra: " + error.
  NotifyFuture deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackends);
};
