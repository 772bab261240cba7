#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

#include "config/async.h"

// A stock level that would leave the range of the stock figure (`int`): the change that
// asked for it is refused as a whole. Its text tells the shop keeper why.
class StockOutOfRange : public std::range_error {
 public:
  using std::range_error::range_error;
};
inline constexpr auto kStockOutOfRange = "Số lượng tồn kho vượt quá giới hạn";

// One row of `pos_inventory_movements`: the current stock level of one product variant.
// The table is not a journal: entering stock adds to or sets `quantity`, a sale subtracts
// from it and a return adds back. The level may be zero or negative.
//
// A variant normally has one row; a restored or hand-edited file can give it more. Then
// the row of the lowest id is the variant's level wherever one row is read (the lookups
// below, the stock check, the product list, the till's search), while the low-stock list
// and the stock figures add all rows up.
//
// Build it with designated initialisers: `InventoryMovementModel{.productId = 1, .quantity = 5}`.
// The static operations run on the shared connection and throw DatabaseError; their view
// models turn that into a result.
struct InventoryMovementModel {
  bool isExpanded = false;  // display flag of a list row, never stored
  std::optional<qint64> id{};
  std::optional<qint64> idBackend{};
  qint64 productId = 0;
  std::optional<qint64> variantId{};
  std::optional<qint64> productIdBackend{};
  std::optional<qint64> variantIdBackend{};
  int quantity = 0;
  QString productName{};  // display only (null when unknown)
  QString variantName{};  // display only
  QString name{};         // display only: product name, a blank, variant name
  std::optional<int> synced{};  // read from the row; never written by this record

  static constexpr int kPageSize = 20;

  // Reads a table row; "product_id" must be present (a row without it throws DatabaseError).
  static InventoryMovementModel fromMap(const QVariantMap& row);
  // "id", "id_backend", "product_id", "product_id_backend", "variant_id",
  // "variant_id_backend", "quantity". Other columns keep their defaults on insert.
  QVariantMap toMap() const;

  // A page of 20 stock rows with the product's name as "productName". `keyword` filters on
  // the product's sku, name and search slug (every word must match somewhere); a keyword
  // of only blanks means no filter. `sortQuantity` "asc"/"desc" orders by quantity, then
  // newest first; anything else newest first.
  static QList<InventoryMovementModel> getPage(int page, const QString& keyword = QString(),
                                               const QString& sortQuantity = QString());
  // Variants whose summed stock is at or below their alert quantity (above 0).
  static QList<InventoryMovementModel> getAlertStocks();
  // One page of 20 of those rows, in variant order (1 = the first): the low-stock list as
  // a screen shows it, without reading the whole list at once.
  static QList<InventoryMovementModel> getAlertStocksPage(int page);
  // {"total_quantity", "total_value", "low_stock_count"} over the rows that have a variant.
  static QVariantMap getTotalStats();
  // The same figures read on a worker thread (DatabaseReader), for screens: over a large
  // catalogue they take longer than the window may wait. The result's data is the map.
  static NotifyFuture loadTotalStats();
  // Upsert of a row from the server: matched by server id (when not 0), else by local id,
  // else inserted, in one transaction (joining the caller's). A server id met for the
  // first time adopts the pair's first row that has no server id yet, so the shop's own
  // row and the server's copy of it stay one row. Returns the row with its local id.
  static InventoryMovementModel saveIntoBackend(InventoryMovementModel row);
  // Keeps one row per product and variant: the quantity is added to the pair's first row,
  // or with `edit` (a count) becomes its level while the pair's other rows, if any, go
  // to 0. A pair without a row gets one. Read and write run in one transaction. A sum
  // outside the range of the stock figure throws StockOutOfRange, and nothing changes.
  static void insertOrUpdate(const InventoryMovementModel& row, bool edit = false);
  // The product's rows, lowest id first.
  static QList<InventoryMovementModel> getListByProductId(qint64 productId);
  // The variant's first row (lowest id).
  static std::optional<InventoryMovementModel> findByVariantId(qint64 variantId);
  // The newest row of the pair.
  static std::optional<InventoryMovementModel> findByProductAndVariantId(qint64 productId, qint64 variantId);
  static int deleteByProductId(qint64 productId);
  static int deleteMultipleByIds(const QList<qint64>& ids);

  // The statements behind the list and the figures, word for word (the benchmarks run
  // them straight on SQLite as the floor). `recentKeywordPage` takes the keyword
  // condition as %1.
  struct Statements {
    QString page, recentKeywordPage, alertList, alertPage, totalStats;
  };
  static const Statements& statements();
};
