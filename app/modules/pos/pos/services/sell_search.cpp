/*
 * Implements the till's two-step keyword search. orderedMatches runs one query that ranks the
 * matching product ids by a stock figure worked out in SQL. enrich then loads full records for a
 * slice of those ids. It makes four batched IN-list queries through forEachIdSlice (products,
 * variants, stock rows, units) and gathers each into a hash keyed by id, then puts the products
 * together in the caller's id order. Both functions use runOrThrow, so a failed prepare or exec
 * surfaces as DatabaseError; only the unit lookup catches it and falls back to a marker name.
 */
#include "modules/pos/pos/services/sell_search.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <utility>

#include "config/record_values.h"
#include "config/sql.h"
#include "config/sql_in_list.h"
#include "modules/pos/categories/models/unit_model.h"

namespace {

// Binds args by position, in list order. A failed prepare or exec throws DatabaseError with the
// driver's text. Forward-only is set before prepare because callers step through the rows once
// with next().
void runOrThrow(QSqlQuery& query, const QString& sql, const QVariantList& args) {
  query.setForwardOnly(true);
  if (!query.prepare(sql)) throw DatabaseError(query.lastError().text());
  for (const QVariant& arg : args) query.addBindValue(arg);
  if (!query.exec()) throw DatabaseError(query.lastError().text());
}

// Runs `sql` (with "%1" where the "?" list goes) once per slice of `ids`.
void forEachIdSlice(QSqlDatabase& db, const QString& sql, const QList<qint64>& ids,
                    const std::function<void(QSqlQuery&)>& read) {
  // Splits ids into statements of at most Sql::kIdsPerStatement placeholders. If that limit were
  // 500, 1200 ids would run as 500, 500 and 200. An empty id list runs no query at all.
  for (qsizetype start = 0; start < ids.size(); start += Sql::kIdsPerStatement) {
    const qsizetype count = qMin(Sql::kIdsPerStatement, ids.size() - start);
    QVariantList args;
    args.reserve(count);
    for (qsizetype i = start; i < start + count; ++i) args << ids.at(i);
    QSqlQuery query(db);
    // The %1 in sql becomes exactly count placeholders, so it matches the bound args. Each slice
    // gets its own query, which read must consume before the next slice runs.
    runOrThrow(query, sql.arg(Sql::placeholders(count)), args);
    read(query);
  }
}

// The current row as column -> value, as the records' fromMap reads it.
QVariantMap rowOf(const QSqlQuery& query) {
  // Keys are the field names the result set reports. A SELECT * passes every column; the explicit
  // column lists pass only those columns.
  const QSqlRecord record = query.record();
  QVariantMap row;
  for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), record.value(i));
  return row;
}

}  // namespace

QList<qint64> SellSearch::orderedMatches(QSqlDatabase& db, const KeywordClause& clause) {
  // An empty clause returns no ids without touching the database.
  if (clause.isEmpty()) return {};
  // A product's stock from the stock index alone: per variant, the quantity of the
  // variant's first stock row. No record is read: the rows are filled only when shown.
  const QString sql = QStringLiteral(
                          "SELECT p.id, (SELECT SUM((SELECT m.quantity FROM pos_inventory_movements m "
                          "WHERE m.product_id = p.id AND m.variant_id = v.id ORDER BY m.rowid LIMIT 1)) "
                          "FROM pos_product_variants v WHERE v.product_id = p.id) "
                          "FROM pos_products p WHERE %1")
                          .arg(clause.where);
  QSqlQuery query(db);
  // clause.args bind, in order, to the "?" marks inside clause.where.
  runOrThrow(query, sql, clause.args);
  QList<std::pair<qint64, qint64>> matches;  // (stock, id)
  while (query.next()) matches.append({query.value(1).toLongLong(), query.value(0).toLongLong()});
  // next() also returns false when a step fails partway through, so the error is checked after the
  // loop rather than taking a short result as complete.
  if (query.lastError().isValid()) throw DatabaseError(query.lastError().text());
  // Highest stock first, equal stocks in the order the search gave them.
  std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QList<qint64> ids;
  ids.reserve(matches.size());
  for (const auto& match : matches) ids.append(match.second);
  return ids;
}

QList<ProductModel> SellSearch::enrich(QSqlDatabase& db, const QList<qint64>& ids) {
  if (ids.isEmpty()) return {};
  // Each loaded record stays in productOf until the final loop moves it out. unitIds drops
  // repeats, so the unit query lists each unit once.
  QHash<qint64, ProductModel> productOf;
  productOf.reserve(ids.size());
  QSet<qint64> unitIds;  // a shop has a handful of units for thousands of products
  forEachIdSlice(db, QStringLiteral("SELECT * FROM pos_products WHERE id IN (%1)"), ids,
                 [&productOf, &unitIds](QSqlQuery& rows) {
                   while (rows.next()) {
                     ProductModel product = ProductModel::fromMap(rowOf(rows));
                     // Only ids that hasId accepts are looked up; the same check picks the empty
                     // unit name further down.
                     if (RecordValue::hasId(product.unitId)) unitIds.insert(*product.unitId);
                     // A row without an id is stored under 0.
                     const qint64 id = product.id.value_or(0);
                     productOf.insert(id, std::move(product));
                   }
                 });

  QHash<qint64, QList<ProductVariantModel>> variantsOf;
  forEachIdSlice(db,
                 QStringLiteral("SELECT id, id_backend, alert_quantity, name, price_in, price, product_id, "
                                "product_id_backend FROM pos_product_variants WHERE product_id IN (%1)"),
                 ids, [&variantsOf](QSqlQuery& rows) {
                   while (rows.next()) {
                     ProductVariantModel variant = ProductVariantModel::fromMap(rowOf(rows));
                     // operator[] creates a product's list on its first variant. The order here is
                     // the query's own; the variants are sorted by id later.
                     variantsOf[variant.productId].append(std::move(variant));
                   }
                 });

  // The first stock row of each product and variant pair, as a per-product lookup finds it.
  QHash<QPair<qint64, qint64>, QPair<qint64, int>> stockOf;  // pair -> (row id, quantity)
  // Reads every movement row with a variant for the requested products, keeping the smallest rowid
  // per (product, variant) pair. This matches the ORDER BY m.rowid LIMIT 1 in orderedMatches, so
  // ranking and display see the same stock. Rows (rowid 7, qty 4) then (rowid 3, qty 2) for one
  // pair keep (3, 2).
  forEachIdSlice(db,
                 QStringLiteral("SELECT product_id, variant_id, quantity, rowid FROM pos_inventory_movements "
                                "WHERE product_id IN (%1) AND variant_id IS NOT NULL"),
                 ids, [&stockOf](QSqlQuery& rows) {
                   while (rows.next()) {
                     const QPair<qint64, qint64> key{rows.value(0).toLongLong(), rows.value(1).toLongLong()};
                     const qint64 rowId = rows.value(3).toLongLong();
                     auto found = stockOf.find(key);
                     if (found == stockOf.end()) stockOf.insert(key, {rowId, rows.value(2).toInt()});
                     else if (rowId < found->first) *found = {rowId, rows.value(2).toInt()};
                   }
                 });

  QHash<qint64, QString> unitNames;
  bool unitsFailed = false;
  if (!unitIds.isEmpty()) {
    // Only the unit lookup's failure is contained: any std::exception just sets unitsFailed.
    // Failures of the three earlier queries propagate to the caller.
    try {
      forEachIdSlice(db, QStringLiteral("SELECT * FROM pos_units WHERE id IN (%1)"), unitIds.values(),
                     [&unitNames](QSqlQuery& rows) {
                       while (rows.next()) {
                         const UnitModel unit = UnitModel::fromMap(rowOf(rows));
                         // A unit row without an id is skipped.
                         if (unit.id) unitNames.insert(*unit.id, unit.name);
                       }
                     });
    } catch (const std::exception&) {
      unitsFailed = true;  // the search goes on; the names say so
    }
  }

  QList<ProductModel> products;
  products.reserve(ids.size());
  // Walking ids keeps the caller's order. A repeated id is emitted once, because its record is
  // moved out and erased on first use, and the second lookup hits continue.
  for (const qint64 id : ids) {
    auto found = productOf.find(id);
    if (found == productOf.end()) continue;  // removed since the ids were read
    ProductModel product = std::move(*found);
    productOf.erase(found);
    // take removes the list from the hash; a product without variants gets an empty list.
    product.variants = variantsOf.take(id);
    std::sort(product.variants.begin(), product.variants.end(),
              [](const ProductVariantModel& a, const ProductVariantModel& b) { return a.id < b.id; });
    qint64 total = 0;
    for (ProductVariantModel& variant : product.variants) {
      // A variant without an id, or a pair without a stock row, counts 0. Variants with 4, 0 and 2
      // give the product 6.
      const int stock = variant.id ? stockOf.value({id, *variant.id}, {0, 0}).second : 0;
      variant.stockQuantity = stock;
      total += stock;
    }
    product.stockQuantity = total;
    if (!RecordValue::hasId(product.unitId)) {  // unit 0 is no unit either
      product.unitName = QString();
    } else if (unitsFailed) {
      // After a failed lookup no name can be known, so every product with a unit gets the error
      // marker rather than the missing one.
      product.unitName = QString::fromLatin1(kUnitError);
    } else {
      const auto unit = unitNames.constFind(*product.unitId);
      product.unitName = unit == unitNames.constEnd() ? QString::fromLatin1(kUnitMissing) : *unit;
    }
    products.append(std::move(product));
  }
  return products;
}
