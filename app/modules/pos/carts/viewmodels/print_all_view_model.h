#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "config/async.h"
#include "config/time_filter_target.h"
#include "config/view_model.h"
#include "modules/pos/carts/models/cart_item_model.h"

// The sales ledger of a period chosen on the period sheet: every line of the period's paid
// sales, written as a PDF in the invoices folder and opened with the system's program.
// Lives with the "/pos-cart" route; the period stays until the next choice.
class PrintAllViewmodel : public ViewModel, public TimeFilterTarget {
  Q_OBJECT

 public:
  explicit PrintAllViewmodel(QObject* parent = nullptr) : ViewModel(parent) {}

  QString date;
  std::optional<int> month;
  std::optional<int> year;
  std::optional<QDate> fromDate;
  std::optional<QDate> toDate;

  // Each sets the period and starts a load without waiting for it (see `lastLoad`).
  void setTimeFilter(const QString& newDate, std::optional<int> newMonth, std::optional<int> newYear) override;
  // The first day of the smaller month to the last day of the larger one.
  void setTimeFilterRange(int fromMonth, int toMonth, int newYear) override;
  // The sheet's "this week", kept as a range of days.
  void setTimeFilterDates(const QDate& from, const QDate& to) override;

  // Loads the period's paid sales with their lines and prints them. A failed query (or
  // any failure on the way) writes and opens nothing: the debug console gets
  // "❌ loadDatas error: " and the error. A period without paid sales still prints the
  // empty ledger with its total of 0.
  NotifyFuture loadDatas();
  // Writes the ledger of these lines with this total (drawn on a worker) and opens it.
  // Throws when it cannot start; a failure while drawing or writing is logged as above and
  // gives a failed result.
  NotifyFuture printCartItems(const QList<CartItemModel>& lines, double total);

  // The load started by the latest period choice (finished when none runs).
  NotifyFuture lastLoad() const { return lastLoad_; }

 private:
  void startLoad();
  NotifyFuture lastLoad_ = readyNotify(NotifyBack::ok(QStringLiteral("success")));
};
