/*
 * Holds the category list state the screen reads (keyword, items, hasMore) and deletes the
 * selected rows. deleteMultiple removes the local rows first, then asks the server to delete the
 * matching server ids. loadDatas notifies listeners twice: once with the reset state and once with
 * the result.
 */
#include "modules/pos/categories/viewmodels/category_view_model.h"

#include <QDebug>
#include <exception>

#include "modules/pos/categories/viewmodels/api_go_category_view_model.h"

NotifyBack CategoryViewModel::loadDatas(const std::optional<QString>& newKeyword) {
  keyword = newKeyword.value_or(QString());
  hasMore = true;
  safeNotify();
  NotifyBack result = NotifyBack::ok(QStringLiteral("success"));
  try {
    items = PosCategoryModel::getPage(keyword);
    // hasMore is set only by a page of exactly kPageSize rows; for example, 20 rows give true and
    // 7 give false.
    hasMore = items.size() == PosCategoryModel::kPageSize;
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    qDebug().noquote() << "❌ Lỗi load category: " + error;
    result = NotifyBack::fail(error);
  }
  safeNotify();
  return result;
}

NotifyFuture CategoryViewModel::deleteMultiple(bool isOnline, const QList<qint64>& ids,
                                               const QList<qint64>& idBackends) {
  if (ids.isEmpty()) return readyNotify(NotifyBack::fail(QStringLiteral("select_items_to_delete")));
  try {
    PosCategoryModel::deleteMultipleByIds(ids);
  } catch (const std::exception& e) {
    return readyNotify(NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what())));
  }
  // Offline, the local delete alone counts as success and the server ids are never sent.
  if (!isOnline) return readyNotify(NotifyBack::ok(QStringLiteral("success")));
  // Owned by this view model until its answer is in.
  auto* api = new ApiGoCategoryViewModel(this);
  // The server's own message is dropped; any failure becomes "sys_error".
  return api->deleteProductListId(idBackends).then(this, [api](const NotifyBack& result) {
    api->deleteLater();
    if (!result.status) return NotifyBack::fail(QStringLiteral("sys_error"));
    return NotifyBack::ok(QStringLiteral("success"));
  });
}
