/*
 * The unit-list counterpart of the category list. loadDatas resets keyword and hasMore, notifies,
 * reads a page and notifies again. deleteMultiple removes the local rows first, then asks the
 * server to delete the server ids while online.
 */
#include "modules/pos/categories/viewmodels/unit_view_model.h"

#include <QDebug>
#include <exception>

#include "modules/pos/categories/viewmodels/api_go_unit_view_model.h"

NotifyBack UnitViewModel::loadDatas(const std::optional<QString>& newKeyword) {
  keyword = newKeyword.value_or(QString());
  hasMore = true;
  safeNotify();
  NotifyBack result = NotifyBack::ok(QStringLiteral("success"));
  try {
    items = UnitModel::getPage(keyword);
    // A full page of kPageSize rows sets hasMore; for example, 20 rows give true and 19 give
    // false.
    hasMore = items.size() == UnitModel::kPageSize;
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    qDebug().noquote() << "❌ Lỗi load unit: " + error;
    result = NotifyBack::fail(error);
  }
  safeNotify();
  return result;
}

NotifyFuture UnitViewModel::deleteMultiple(bool isOnline, const QList<qint64>& ids,
                                               const QList<qint64>& idBackends) {
  if (ids.isEmpty()) return readyNotify(NotifyBack::fail(QStringLiteral("select_items_to_delete")));
  try {
    UnitModel::deleteMultipleByIds(ids);
  } catch (const std::exception& e) {
    return readyNotify(NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what())));
  }
  // Unit deletes answer "sys_success" rather than the category list's "success", both offline and
  // after the server agreed.
  if (!isOnline) return readyNotify(NotifyBack::ok(QStringLiteral("sys_success")));
  // Owned by this view model until its answer is in.
  auto* api = new ApiGoUnitViewModel(this);
  return api->deleteMultipleByIds(idBackends).then(this, [api](const NotifyBack& result) {
    api->deleteLater();
    // A failed server call leaves the local rows deleted; only the message reports it.
    if (!result.status) return NotifyBack::fail(QStringLiteral("sys_error"));
    return NotifyBack::ok(QStringLiteral("sys_success"));
  });
}
