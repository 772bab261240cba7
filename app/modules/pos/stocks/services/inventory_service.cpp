#include "modules/pos/stocks/services/inventory_service.h"

#include <QDebug>
#include <QSqlQuery>
#include <algorithm>

#include "config/record_values.h"
#include "config/sql.h"

using RecordValue::var;

namespace {

QString textOf(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

}  // namespace

QVariantMap StockCheckResult::toMap() const {
  return {
      {QStringLiteral("success"), success},
      {QStringLiteral("productId"), var(productId)},
      {QStringLiteral("variantId"), var(variantId)},
      {QStringLiteral("quantity"), var(quantity)},
      {QStringLiteral("required"), var(required)},
  };
}

StockCheckResult InventoryService::checkStock(const QList<InventoryLine>& lines) {
  std::optional<SqlStatement> stockOf;
  for (const InventoryLine& line : lines) {
    if (line.isQuick()) continue;
    if (!line.productId) return {false, std::nullopt, line.variantId, 0, line.quantity};
    // "IS" compares like "=" and lets a line without a variant find the row without one.
    // The pair's first row (lowest id) is its level, as everywhere a single row is read.
    if (!stockOf) {
      stockOf.emplace(QStringLiteral("SELECT quantity FROM pos_inventory_movements WHERE product_id = ? AND "
                                     "variant_id IS ? ORDER BY id LIMIT 1"));
    }
    SqlQuery& query = stockOf->run({*line.productId, var(line.variantId)});
    const bool found = query.next();
    // Read whole: a level read into a narrower figure could wrap and pass or fail wrongly.
    const qint64 stock = found ? query.value(0).toLongLong() : 0;
    query.finish();
    if (!found) return {false, line.productId, line.variantId, 0, line.quantity};
    if (stock < line.quantity) {
      qDebug().noquote() << QStringLiteral("❌ NOT ENOUGH STOCK (product=%1, variant=%2, db=%3, cart=%4)")
                                .arg(textOf(line.productId), textOf(line.variantId))
                                .arg(stock)
                                .arg(line.quantity);
      return {false, line.productId, line.variantId, RecordValue::storedInt(stock, "quantity"), line.quantity};
    }
  }
  return {};
}

void InventoryService::decreaseStock(const QList<InventoryLine>& lines, qint64 cartId) {
  applyToStock(lines, cartId, -1);
}

void InventoryService::giveBack(const QList<InventoryLine>& lines, qint64 cartId) { applyToStock(lines, cartId, +1); }

void InventoryService::applyToStock(const QList<InventoryLine>& lines, qint64 cartId, int direction) {
  const bool anyStockLine = std::any_of(lines.begin(), lines.end(), [](const InventoryLine& l) { return !l.isQuick(); });
  if (!anyStockLine) return;

  // The two statements are prepared once and run for every line inside one transaction:
  // either every stock level and every flag changes, or nothing does.
  SqlTransaction transaction;
  // A sale moves the row that the stock check and every single-row reader take (the
  // pair's first), once: a pair with two rows would otherwise lose the quantity twice.
  SqlStatement stock(QStringLiteral(
      "UPDATE pos_inventory_movements SET quantity = quantity + ? WHERE id = (SELECT id FROM "
      "pos_inventory_movements WHERE product_id = ? AND variant_id = ? ORDER BY id LIMIT 1)"));
  SqlStatement flag(QStringLiteral(
      "UPDATE pos_cart_items SET is_stock_deducted = ? WHERE cart_id = ? AND product_id = ? AND variant_id = ?"));
  const int deducted = direction < 0 ? 1 : 0;
  for (const InventoryLine& line : lines) {
    if (line.isQuick()) continue;
    const QVariant productId = var(line.productId);
    const QVariant variantId = var(line.variantId);
    stock.run({direction * line.quantity, productId, variantId});
    flag.run({deducted, cartId, productId, variantId});
  }
  transaction.commit();
}
