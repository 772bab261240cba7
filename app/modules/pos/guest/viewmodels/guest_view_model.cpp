/*
 * Loads the customer list page by page from GuestModel and deletes the selected customers, locally
 * first and then on the server when online. loadDatas resets the keyword, page and hasMore and
 * replaces the list with page 1. loadMore appends the next page for the keyword that loadDatas
 * stored, so loadDatas has to run first. Each load runs under a BusyGuard scoped to the call, and
 * loadMore returns at once while isLoading() is true.
 */
#include "modules/pos/guest/viewmodels/guest_view_model.h"

#include <QDebug>
#include <exception>

#include "modules/pos/guest/viewmodels/api_go_guest_view_model.h"

void GuestViewModel::loadDatas(const std::optional<QString>& newKeyword) {
  keyword = newKeyword.value_or(QString());
  hasMore = true;
  page = 1;
  BusyGuard busy(this);
  try {
    guests = GuestModel::getPage(keyword, 1);
    // A full page of 20 rows means more may follow. A short page, for example 7 rows, ends paging
    // at once.
    hasMore = guests.size() == pageSize;
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ Lỗi load guest: " + QString::fromUtf8(e.what());
  }
}

void GuestViewModel::loadMore() {
  if (isLoading() || !hasMore) return;
  BusyGuard busy(this);
  try {
    // page counts the pages already appended. It grows only when rows come back, so an empty page
    // ends paging with page unchanged.
    const QList<GuestModel> rows = GuestModel::getPage(keyword, page + 1);
    if (rows.isEmpty()) {
      hasMore = false;
    } else {
      guests += rows;
      ++page;
    }
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ Lỗi loadMoreData: " + QString::fromUtf8(e.what());
  }
}

NotifyFuture GuestViewModel::deleteMultiple(bool isOnline, const QList<qint64>& ids, const QList<qint64>& idBackEnds) {
  if (ids.isEmpty()) return readyNotify(NotifyBack::fail(QStringLiteral("select_items_to_delete")));
  try {
    GuestModel::deleteMultipleByIds(ids);
  } catch (const std::exception& e) {
    return readyNotify(NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what())));
  }
  if (!isOnline) return readyNotify(NotifyBack::ok(QStringLiteral("success")));

  // Owned by this view model until its answer is in, so nothing leaks when the screen
  // goes away first.
  auto* api = new ApiGoGuestViewModel(this);
  return api->apiGoAction(idBackEnds)
      .then(this, [api](const NotifyBack& result) {
        // The helper is released whether the server agreed or not. Its reply is reduced to the
        // same two keys the local path uses.
        api->deleteLater();
        if (!result.status) return NotifyBack::fail(QStringLiteral("sys_error"));
        return NotifyBack::ok(QStringLiteral("success"));
      });
}
