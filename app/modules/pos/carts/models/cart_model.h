#pragma once

#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "config/json.h"
#include "config/period_condition.h"
#include "config/record_values.h"
#include "modules/pos/carts/models/cart_item_model.h"

// The filters of the sales list and its sums. `status` adds "status = ?" when not empty
// (for the sums "all" means every status too); `guestId` counts when above 0; `keyword`
// (pages only) when not blank.
struct CartFilter {
  PeriodFilter period{};
  QString status{};
  RecordValue::OptInt guestId{};
  QString keyword{};
};

// The four sums of the sales that match a filter; 0 when none matches.
struct CartStats {
  double total = 0;
  double totalVatAmount = 0;
  double finalTotal = 0;
  double totalCost = 0;
};

// One sale (table pos_carts) with, when loaded, its lines. Statuses: "draft" and "paid"
// (written by the sale), "returned", "pending" (the column default, server rows),
// "completed" (invoice import). Every write of the whole row stores synced 0 and every
// column, empty fields as NULL, so the column defaults of status and shipping status
// never apply to a row written from a record.
class CartModel {
 public:
  CartModel() = default;
  CartModel(RecordValue::OptText name, RecordValue::OptInt guestId, qint64 quantity, RecordValue::OptText status,
            qint64 userId, double finalTotal, double total, double totalCost, double vatAmount, double vatPercent,
            RecordValue::OptText type = std::nullopt, RecordValue::OptText createdAt = std::nullopt);

  bool isExpanded = false;  // list-row flag, not stored
  RecordValue::OptInt id;   // empty or 0 until saved
  RecordValue::OptInt idBackEnd;
  RecordValue::OptText name;
  qint64 quantity = 0;  // sum of the line quantities
  double total = 0;     // sum of the line totals, before VAT
  double totalCost = 0;
  double vatPercent = 0;
  double vatAmount = 0;
  double finalTotal = 0;  // total plus VAT: the amount paid
  qint64 userId = 0;
  RecordValue::OptInt guestId;
  RecordValue::OptInt guestIdBackEnd;
  RecordValue::OptText guestName;
  RecordValue::OptText paymentMethod;  // "cash", "banking", "cod", "credit"
  RecordValue::OptText status;
  RecordValue::OptText shippingStatus;
  RecordValue::OptText note;
  RecordValue::OptText type;
  RecordValue::OptInt synced;  // read only: writes store 0
  RecordValue::OptText createdAt;
  RecordValue::OptText updatedAt;
  QList<CartItemModel> items;  // not stored; filled by whoever loads the lines

  static constexpr int kPageSize = 20;

  // Throws DatabaseError for a row without "quantity" or "user_id" or with a value of
  // the wrong kind.
  static CartModel fromMap(const QVariantMap& row);
  // Every column but "paid_at" and "search_slug"; times from the record or now.
  QVariantMap toMap() const;
  Json toApiMap() const;

  static std::optional<CartModel> find(qint64 id);
  // Page (from 1) of 20 sales, newest first. Never throws: any error gives an empty list.
  static QList<CartModel> getPage(const CartFilter& filter, int page);
  // The keyword of the filter is not used.
  static CartStats getStats(const CartFilter& filter);
  // The same on a worker's connection (DatabaseReader): a sum over every sale of the filter
  // grows with the shop. Throws DatabaseError when the statement fails.
  static CartStats getStats(QSqlDatabase& db, const CartFilter& filter);
  // At most the 20 newest of those sales. An empty list runs no statement.
  static QList<CartModel> getByIds(const QList<qint64>& ids);
  // Every paid sale of the period, oldest first. A database error reaches the caller, so
  // that a failed query never reads as a period without revenue.
  static QList<CartModel> getAll(const PeriodFilter& period);

  // Updates the row of `id` when it is set and not 0, else inserts and sets `id`.
  static CartModel& save(CartModel& cart);
  // A sale from the server or an import: matched by server id when it has one, else by
  // total, type and name (an empty type or name matches nothing); a match is updated and
  // keeps its local id, else the sale is inserted (a conflict is ignored).
  static CartModel& saveIntoBackend(CartModel& cart);
  // Marks a returned sale.
  static void updateStatus(qint64 id);
  // These two store synced 0 and the ISO local time (with "T") as updated_at; false when
  // no row changed or on any error (its text in `error` when given).
  static bool updateShipingStatus(qint64 id, const QString& shippingStatus, QString* error = nullptr);
  static bool updateCartNote(qint64 id, const QString& note, QString* error = nullptr);
  static void udpateQuantyti(qint64 id, qint64 quantity);
  // Deletes the lines and the sale in one transaction (the sale's invoice records follow
  // by their foreign key). Stock is not given back.
  static void deleteFullCart(qint64 id);
};

// The sales list hands a sale to the sell screen as a route argument.
Q_DECLARE_METATYPE(CartModel)
