#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "config/async.h"
#include "config/view_model.h"
#include "modules/pos/bills/models/bill_model.h"

// The invoice register's list and sums: pages of 20 invoices under a type filter and a
// period (one month of a year, or a range of months), the shown period and the three
// sums. The invoice list drives it with its type buttons and period sheet; the dashboard
// with setTimeFilter. Loads run synchronously on the one connection, so the list and the
// sums always belong to the latest load.
class BillViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit BillViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool hasMore = true;
  int page = 1;  // the last page loaded
  QList<BillModel> bills;
  QString statusLabel;  // the type button pressed last ("in" / "out"); empty: none
  QString type;         // "in", "out"; empty: every type
  std::optional<int> month;
  std::optional<int> year;
  std::optional<QDate> fromDate;
  std::optional<QDate> toDate;
  QString displayFrom;
  QString displayTo;
  double total = 0;
  double totalVatAmount = 0;
  double finalTotal = 0;

  // The first page and the sums. A failure is logged, leaves the list empty, ends paging
  // and keeps the previous sums.
  void loadDatas();
  // The next page; nothing while loading or after an empty page. A short page keeps
  // hasMore, so one more request follows and comes back empty.
  void loadMore();

  // Replaces month, year and type (a value not given clears its filter); the range stays.
  void setTimeFilter(std::optional<int> month = std::nullopt, std::optional<int> year = std::nullopt,
                     const QString& type = QString());
  // The months of one year (in either order), first day of the smaller to last day of the
  // larger; clears month and year, keeps the type.
  void setTimeFilterRange(int fromMonth, int toMonth, int year);
  // The type buttons: "in"/"in" or "out"/"out". The period stays.
  void setFilterStatus(const QString& statusLabel, const QString& type);

  // Deletes the invoices locally and, when `online`, their server ids on the server. It
  // neither notifies nor reloads: the screen reloads on success.
  NotifyFuture deleteMultiple(bool online, const QList<qint64>& ids, const QList<qint64>& serverIds);

  // The filter of the next query (range ends as "yyyy-MM-ddTHH:mm:ss.zzz" local midnights).
  BillFilter currentFilter() const;

 private:
  void updateShownPeriod();
};
