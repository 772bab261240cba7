/*
 * Keeps the sales list and its filters. Each filter setter stores its values and calls loadDatas.
 * loadDatas reads the first page on this thread and starts the sums on a worker, and a generation
 * counter makes sure that only the newest sums are applied. loadMore continues the same load with
 * the stored customer and keyword. The row updates share one wrapper that turns refusals and
 * exceptions into results. Multi-delete removes the sales locally first and then, when online,
 * sends their server ids through a short-lived ApiGoCartViewModel.
 */
#include "modules/pos/carts/viewmodels/cart_view_model.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QSet>
#include <exception>

#include "config/app_setting_helper.h"
#include "config/database_reader.h"
#include "config/format_helpers.h"
#include "modules/pos/carts/viewmodels/api_go_cart_view_model.h"

// Only the period, status and customer go in; loadMore adds the keyword itself, and the sums are
// read without one.
CartFilter CartViewModel::currentFilter(std::optional<qint64> guestId) const {
  CartFilter filter;
  filter.period.date = date;
  filter.period.month = month;
  filter.period.year = year;
  // A range is set only by setTimeFilterDates, which clears date, month and year, so the two kinds
  // of period never reach the filter together.
  if (fromDate) filter.period.fromDate = periodBoundText(*fromDate);
  if (toDate) filter.period.toDate = periodBoundText(*toDate);
  filter.status = status;
  if (guestId) filter.guestId = *guestId;
  return filter;
}

// All the lines of the loaded sales come from one query and are handed to their sales. A sale
// without an id, or with no lines found, gets an empty list.
void CartViewModel::attachItems(QList<CartModel>& loaded) {
  QList<qint64> ids;
  for (const CartModel& cart : loaded)
    if (cart.id) ids << *cart.id;
  if (ids.isEmpty()) return;
  QHash<qint64, QList<CartItemModel>> byCart;
  for (const CartItemModel& line : CartItemModel::getByCartIds(ids)) byCart[line.cartId] << line;
  for (CartModel& cart : loaded) cart.items = cart.id ? byCart.value(*cart.id) : QList<CartItemModel>();
}

void CartViewModel::loadDatas(const QString& newKeyword, std::optional<qint64> guestId) {
  // The keyword is kept as its search slug; an empty keyword stays empty so that the filter branch
  // runs.
  keyword = newKeyword.isEmpty() ? QString() : AppSettingHelper::createSearchSlug(newKeyword);
  loadGuestId_ = guestId;
  hasMore = true;
  page = 1;
  // The old page is dropped before the read, so a failure or a search without matches leaves the
  // list empty.
  carts.clear();
  BusyGuard busy(this);
  try {
    QList<CartModel> loaded;
    if (!keyword.isEmpty()) {
      // Matching lines can repeat a sale, so each sale id is kept once, in the order its first
      // line came.
      const QList<CartItemModel> lines = CartItemModel::searchByKeyword(keyword);
      if (lines.isEmpty()) {
        hasMore = false;
        return;
      }
      QList<qint64> ids;
      QSet<qint64> seen;
      for (const CartItemModel& line : lines)
        if (!seen.contains(line.cartId)) {
          seen.insert(line.cartId);
          ids << line.cartId;
        }
      loaded = CartModel::getByIds(ids);
    } else {
      const CartFilter filter = currentFilter(guestId);
      loaded = CartModel::getPage(filter, 1);
      // Sums are read only without a keyword, so a search leaves the previous sums on screen.
      readSums(filter);
    }
    attachItems(loaded);
    carts = loaded;
    // A full page means more may follow: with a page size of 20, 20 sales keep hasMore true and 13
    // set it false.
    hasMore = loaded.size() == pageSize;
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ loadDatas error: " + QString::fromUtf8(e.what());
    carts.clear();
    hasMore = false;
  }
}

void CartViewModel::readSums(const CartFilter& filter) {
  // Each call takes a new number. If loads 1 and 2 run and answer 1 arrives after call 2, it is
  // dropped and summing_ stays true until answer 2 arrives.
  const quint64 generation = ++sumsGeneration_;
  summing_ = true;
  DatabaseReader::run([filter](QSqlDatabase& db) { return QVariant::fromValue(CartModel::getStats(db, filter)); })
      .then(this, [this, generation](const NotifyBack& result) {
        if (generation != sumsGeneration_) return;  // a newer load's sums are on their way, or the route went
        summing_ = false;
        if (!result.status) qWarning().noquote() << "❌ CartViewModel sums error:" << result.message;
        // A failed read sets the four sums to zero rather than keeping the old ones.
        const CartStats stats = result.status ? result.data.value<CartStats>() : CartStats{};
        total = stats.total;
        totalVatAmount = stats.totalVatAmount;
        finalTotal = stats.finalTotal;
        totalCost = stats.totalCost;
        Q_EMIT sumsChanged();
      });
}

void CartViewModel::dispose() {
  // The bump makes any sums still on their way be dropped when they arrive.
  ++sumsGeneration_;
  summing_ = false;
  ViewModel::dispose();
}

void CartViewModel::loadMore() {
  if (isLoading() || !hasMore) return;
  BusyGuard busy(this);
  try {
    // Continues the last load with its customer and keyword, and with the current period and
    // status.
    CartFilter filter = currentFilter(loadGuestId_);
    filter.keyword = keyword;
    QList<CartModel> next = CartModel::getPage(filter, page + 1);
    // An empty page ends the list without moving `page`.
    if (next.isEmpty()) {
      hasMore = false;
      return;
    }
    attachItems(next);
    carts += next;
    ++page;
    hasMore = next.size() == pageSize;
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ loadMore error: " + QString::fromUtf8(e.what());
  }
}

void CartViewModel::setFilterStatus(const QString& newLabel, const QString& newStatus) {
  statusLabel = newLabel;
  status = newStatus;
  // The reload has no keyword and no customer, so a search or customer of the last load is
  // dropped; the same holds for the time setters.
  loadDatas();
}

void CartViewModel::setFilterStatusAndTime(const QString& newLabel, const QString& newStatus,
                                           std::optional<int> newMonth, std::optional<int> newYear,
                                           const QString& newType) {
  statusLabel = newLabel;
  status = newStatus;
  // With an empty date, the period is the month and year alone, and status and period cost a
  // single load.
  setTimeFilter(QString(), newMonth, newYear, newType);
}

void CartViewModel::setTimeFilter(const QString& newDate, std::optional<int> newMonth, std::optional<int> newYear) {
  setTimeFilter(newDate, newMonth, newYear, QString());
}

void CartViewModel::setTimeFilter(const QString& newDate, std::optional<int> newMonth, std::optional<int> newYear,
                                  const QString& newType) {
  date = newDate;
  month = newMonth;
  year = newYear;
  type = newType;
  // A day, month or year period and a range exclude each other: setting one clears the other.
  fromDate.reset();
  toDate.reset();
  const ShownPeriod shown = shownPeriodOf(date, month, year);
  displayFrom = shown.from;
  displayTo = shown.to;
  loadDatas();
}

void CartViewModel::setTimeFilterRange(int fromMonth, int toMonth, int newYear) {
  const auto [first, last] = monthRangeOf(fromMonth, toMonth, newYear);
  setTimeFilterDates(first, last);
}

void CartViewModel::setTimeFilterDates(const QDate& from, const QDate& to) {
  date.clear();
  month.reset();
  year.reset();
  type.clear();
  // The ends are put in order, so a backwards range still reads; for example, 31 March to 1 March
  // becomes 1 March to 31 March.
  fromDate = qMin(from, to);
  toDate = qMax(from, to);
  const ShownPeriod shown = shownPeriodOf(*fromDate, *toDate);
  displayFrom = shown.from;
  displayTo = shown.to;
  loadDatas();
}

NotifyBack CartViewModel::updateOne(qint64 cartId, const std::function<bool(QString*)>& write) {
  const QString failed = QStringLiteral("Có lỗi xảy ra: ");
  try {
    // A missing sale gives "cart_empty" before any write is tried.
    if (!CartModel::find(cartId)) return NotifyBack::fail(QStringLiteral("cart_empty"));
    // The model answers false instead of throwing: a refused write must not read as saved.
    QString error;
    if (!write(&error)) {
      if (error.isEmpty()) return NotifyBack::fail(QStringLiteral("cart_empty"));  // gone meanwhile
      return NotifyBack::fail(failed + error);
    }
    // Both row updates report this same success code.
    return NotifyBack::ok(QStringLiteral("shipping_status_update_success"));
  } catch (const std::exception& e) {
    return NotifyBack::fail(failed + QString::fromUtf8(e.what()));
  }
}

NotifyBack CartViewModel::updateShipingStatus(qint64 cartId, const QString& shippingStatus) {
  // The lambda captures by reference, which is fine because updateOne calls it before returning.
  return updateOne(cartId, [&](QString* error) { return CartModel::updateShipingStatus(cartId, shippingStatus, error); });
}

NotifyBack CartViewModel::updateCartNote(qint64 cartId, const QString& note) {
  return updateOne(cartId, [&](QString* error) { return CartModel::updateCartNote(cartId, note, error); });
}

NotifyFuture CartViewModel::deleteMultiple(bool online, const QList<qint64>& ids, const QList<qint64>& serverIds) {
  const auto failed = [](const QString& error) {
    return NotifyBack::fail(QStringLiteral("delete_error"), QStringLiteral("Có lỗi xảy ra: ") + error);
  };
  try {
    // A throw stops the loop: the remaining ids are skipped, the sales deleted before it stay
    // deleted, and the server is not called.
    for (qint64 id : ids) CartModel::deleteFullCart(id);
  } catch (const std::exception& e) {
    return readyNotify(failed(QString::fromUtf8(e.what())));
  }
  // Offline, success is reported as soon as the local deletes are done.
  if (!online) return readyNotify(NotifyBack::ok(QStringLiteral("delete_success")));
  // Owned by this view model until its answer is in.
  auto* api = new ApiGoCartViewModel(this);
  // A server failure still reports the local deletes as done, under
  // "delete_success_but_sys_error".
  return api->deleteIds(serverIds).then(this, [api](const NotifyBack& result) {
    // The helper is freed from the event loop once its answer has been handled.
    api->deleteLater();
    if (!result.status) return NotifyBack::fail(QStringLiteral("delete_success_but_sys_error"));
    return NotifyBack::ok(QStringLiteral("delete_success"));
  });
}
