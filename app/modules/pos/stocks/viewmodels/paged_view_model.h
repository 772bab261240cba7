#pragma once

#include <QDebug>
#include <QList>
#include <QString>
#include <exception>
#include <functional>

#include "config/notify_back.h"
#include "config/view_model.h"

// The paging the two stock lists (stock rows and stock history) share: pages of
// `pageSize` rows; the first page replaces the rows shown, each next one is appended
// until an empty page comes. A subclass says how one page is read (with its own filters)
// and keeps those filters for the following pages.
template <typename Row>
class PagedViewModel : public ViewModel {
 public:
  explicit PagedViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool hasMore = true;
  int page = 1;  // the last page loaded
  int pageSize = 20;
  QList<Row> items;

 protected:
  // Reads one page (1 = the first), its rows ready to show. May throw.
  using PageReader = std::function<QList<Row>(int page)>;

  // Replaces the rows with the first page. An error ends paging and keeps the rows shown.
  // The caller holds the busy guard: it sets its filters under it first.
  NotifyBack takeFirstPage(const PageReader& read) {
    page = 1;
    try {
      const QList<Row> rows = read(1);
      items = rows;
      hasMore = rows.size() == pageSize;
    } catch (const std::exception& e) {
      hasMore = false;
      return NotifyBack::fail(QString::fromUtf8(e.what()));
    }
    return NotifyBack::ok(QStringLiteral("success"));
  }

  // Appends the next page; an empty one ends paging. While loading or after the last page
  // it only notifies. An error keeps the rows and paging as they were.
  NotifyBack appendNextPage(const PageReader& read) {
    if (isLoading() || !hasMore) {
      safeNotify();
      return NotifyBack::ok(QString());
    }
    BusyGuard busy(this);
    try {
      const QList<Row> rows = read(page + 1);
      if (rows.isEmpty()) {
        hasMore = false;
      } else {
        items += rows;
        ++page;
      }
    } catch (const std::exception& e) {
      const QString error = QString::fromUtf8(e.what());
      qDebug().noquote() << "❌ Lỗi Load More: " + error;
      return NotifyBack::fail(error);
    }
    return NotifyBack::ok(QStringLiteral("success"));
  }
};
