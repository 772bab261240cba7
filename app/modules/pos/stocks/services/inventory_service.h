#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// What the stock service reads of one sale line. The sale's line record maps onto it.
struct InventoryLine {
  std::optional<qint64> id{};  // local id of the sale line (informational; lines are matched by sale, product and variant)
  QString type{};              // "quick" marks goods outside the catalogue: such lines never touch stock
  std::optional<qint64> productId{};
  std::optional<qint64> variantId{};
  int quantity = 0;

  bool isQuick() const { return type == QLatin1String("quick"); }
};

// The answer of the stock check. On failure it names the first failing line.
struct StockCheckResult {
  bool success = true;
  std::optional<qint64> productId{};
  std::optional<qint64> variantId{};
  std::optional<int> quantity{};  // the stock found
  std::optional<int> required{};  // the line's quantity

  // {"success", "productId", "variantId", "quantity", "required"}, absent values null.
  QVariantMap toMap() const;
};

// The bridge between a sale and the stock levels. Every operation runs on the shared
// connection and throws DatabaseError; `decreaseStock` and `giveBack` run inside a
// `SqlTransaction`, so they join the caller's transaction when one is open (the sale can
// save the cart, its lines and the stock change as one unit) and open their own otherwise.
// Either way a failing statement leaves the stock and the lines' flags unchanged.
class InventoryService {
 public:
  // Compares each non-quick line on its own with the stock of its variant (the pair's first
  // row, lowest id); the first line without a product, without a stock row or with more
  // units than the stock fails. A caller guarding a write reads it inside that write's
  // transaction, so no other connection changes the stock between check and write.
  static StockCheckResult checkStock(const QList<InventoryLine>& lines);
  // Lowers the stock of every non-quick line (no floor) on the pair's first row, the one the
  // check reads, and marks the sale's matching lines as deducted.
  static void decreaseStock(const QList<InventoryLine>& lines, qint64 cartId);
  // Adds every non-quick line back to the pair's first row and clears the deducted mark.
  static void giveBack(const QList<InventoryLine>& lines, qint64 cartId);

 private:
  static void applyToStock(const QList<InventoryLine>& lines, qint64 cartId, int direction);
};
