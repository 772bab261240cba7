#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "config/async.h"
#include "config/time_filter_target.h"
#include "config/view_model.h"
#include "modules/pos/carts/models/cart_model.h"

// The sales list: pages of 20 sales with their lines, the status, period, customer and
// keyword filters, the four sums of the filter, and the row actions that change one sale
// (shipping status, note) or delete several. The dashboard drives one for its figures.
//
// Loads run synchronously on the one database connection, so two loads never overlap and
// the list always holds the result of the latest call (the keyword field loads on every
// keystroke).
class CartViewModel : public ViewModel, public TimeFilterTarget {
  Q_OBJECT

 public:
  explicit CartViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool hasMore = true;
  int page = 1;  // the last page loaded
  int pageSize = CartModel::kPageSize;
  QList<CartModel> carts;
  QString keyword;  // search slug of the last load
  QString statusLabel;
  QString status;  // empty: every status
  QString date;    // one day, as handed in
  std::optional<int> month;
  std::optional<int> year;
  QString type;  // kept for the dashboard ("all"); no query reads it
  std::optional<QDate> fromDate;
  std::optional<QDate> toDate;
  QString displayFrom;
  QString displayTo;
  double total = 0;
  double totalVatAmount = 0;
  double finalTotal = 0;
  double totalCost = 0;

  // The first page and the sums. With a keyword: the sales (at most the 20 newest) whose
  // lines match its slug, each with all its lines; the sums keep the last load without a
  // keyword and the other filters play no part. `guestId` applies to this load and to the
  // pages loadMore adds to it.
  //
  // The page is read at once; the sums (over every sale of the filter, which grows with the
  // shop) are read on a worker and arrive later with `sumsChanged`. The sums of an older
  // load never replace those of a newer one.
  void loadDatas(const QString& keyword = QString(), std::optional<qint64> guestId = std::nullopt);
  // Whether the sums of the last load without a keyword are still on their way.
  bool isSumming() const { return summing_; }
  // The next page of the same load; nothing while loading or after the last page.
  void loadMore();

  void setFilterStatus(const QString& statusLabel, const QString& status);
  // The status and a period together, read in one load (the dashboard's start: the status
  // alone would first sum every sale of every date).
  void setFilterStatusAndTime(const QString& statusLabel, const QString& status, std::optional<int> month,
                              std::optional<int> year, const QString& type);
  // A day, a month of a year or a year; all empty removes the period. Clears a range.
  void setTimeFilter(const QString& date, std::optional<int> month, std::optional<int> year) override;
  void setTimeFilter(const QString& date, std::optional<int> month, std::optional<int> year, const QString& type);
  void setTimeFilterRange(int fromMonth, int toMonth, int year) override;
  void setTimeFilterDates(const QDate& from, const QDate& to) override;

  // Neither notifies nor reloads: the screen reloads after them.
  NotifyBack updateShipingStatus(qint64 cartId, const QString& shippingStatus);
  NotifyBack updateCartNote(qint64 cartId, const QString& note);
  // Deletes each sale (lines included, no stock given back), then with `online` sends the
  // server ids to the server, also an empty list.
  NotifyFuture deleteMultiple(bool online, const QList<qint64>& ids, const QList<qint64>& serverIds);

  // The filter the next page and the sums are read with (period ends as ISO texts).
  CartFilter currentFilter(std::optional<qint64> guestId) const;

  // Sums still on their way are dropped.
  void dispose() override;

 Q_SIGNALS:
  // The sums of the last load without a keyword arrived (silent after disposal).
  void sumsChanged();

 private:
  void readSums(const CartFilter& filter);

  static void attachItems(QList<CartModel>& carts);
  // Runs `write` (false when the database refused it, the reason in its argument).
  NotifyBack updateOne(qint64 cartId, const std::function<bool(QString*)>& write);

  std::optional<qint64> loadGuestId_;  // the customer of the load loadMore continues
  quint64 sumsGeneration_ = 0;         // the sums read last; older answers are dropped
  bool summing_ = false;
};
