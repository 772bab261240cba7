#pragma once

#include <QList>
#include <QMetaType>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include "config/period_condition.h"
#include "config/record_values.h"

// The filters of the expense list and its total. `status` narrows the list when not
// empty, and the total when it is neither empty nor "all".
struct ExpenseFilter {
  PeriodFilter period{};
  QString status{};
};

// One expense of the shop (table pos_expenses). A save writes every column it knows,
// status included, so a record without a status is stored with a NULL status rather than
// the column default; category, VAT, payment content and paid_at are never written.
class ExpenseModel {
 public:
  bool isExpanded = false;  // list-row flag, not stored
  RecordValue::OptInt id;
  RecordValue::OptInt idBackEnd;
  QString name;
  qint64 quantity = 0;
  double total = 0;
  double amount = 0;
  RecordValue::OptText paymentMethod;
  RecordValue::OptText status;
  RecordValue::OptText note;
  RecordValue::OptText type;
  RecordValue::OptInt synced;
  RecordValue::OptText createdAt;
  RecordValue::OptText updatedAt;

  static constexpr int kPageSize = 20;

  // Throws DatabaseError for a value of the wrong kind (a text id, a text quantity).
  static ExpenseModel fromMap(const QVariantMap& row);
  // The row: search slug of the name, synced 0, the record's times or now.
  QVariantMap toMap() const;
  // The server's form, in its order: "id" (server id, 0 without one), "name", "quantity",
  // "amount", "total", "payment_method", "status", "note", "synced" 0, "type" and the two
  // times as in `toMap`. Nothing sends it yet.
  Json toApiMap() const;

  // Page (from 1) of 20 expenses, newest id first. Never throws: any failure, of the
  // database or of a row, gives an empty list.
  static QList<ExpenseModel> getPage(const ExpenseFilter& filter, int page);
  // {"total": sum of total}, 0 when nothing matches. Failures reach the caller.
  static QMap<QString, double> getStats(const ExpenseFilter& filter);
  // Inserts a record without id (setting it) or updates the row of its id; an update
  // writes the record's own updated_at.
  static ExpenseModel& save(ExpenseModel& expense);
  // The number of rows deleted; an empty list runs nothing.
  static int deleteMultipleByIds(const QList<qint64>& ids);
};
Q_DECLARE_METATYPE(ExpenseModel)
