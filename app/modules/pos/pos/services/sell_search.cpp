#include "modules/pos/pos/services/sell_search.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

#include "config/record_values.h"
#include "config/sql.h"
#include "config/sql_in_list.h"
#include "modules/pos/categories/models/unit_model.h"

QList<ProductModel> SellSearch::searchProducts(const QString& keyword) {
  QList<ProductModel> products = ProductModel::searchByKeyword(keyword);
  if (products.isEmpty()) return products;

  QList<qint64> productIds;
  QSet<qint64> unitIds;  // a shop has a handful of units for thousands of products
  productIds.reserve(products.size());
  for (const ProductModel& product : products) {
    if (product.id) productIds << *product.id;
    if (RecordValue::hasId(product.unitId)) unitIds.insert(*product.unitId);
  }

  // Only the columns a variant record reads, streamed into records without a copy of each
  // row: a broad keyword brings thousands of variants.
  QHash<qint64, QList<ProductVariantModel>> variantsOf;
  variantsOf.reserve(productIds.size());
  Sql::forEachIdSlice(
      QStringLiteral("SELECT id, id_backend, alert_quantity, name, price_in, price, product_id, product_id_backend "
                     "FROM pos_product_variants WHERE product_id IN (%1)"),
      productIds, [&variantsOf](SqlQuery& query) {
        Sql::RowReader rows(query);
        while (rows.next()) {
          ProductVariantModel variant = ProductVariantModel::fromMap(rows.row());
          QList<ProductVariantModel>& list = variantsOf[variant.productId];
          if (list.isEmpty()) list.reserve(4);  // a product has a few variants: one allocation
          list.append(std::move(variant));
        }
      });

  // The first stock row of each product and variant pair, as a per-product lookup finds
  // it. Read straight from the statement, and from the stock index alone (it holds the
  // quantity).
  QHash<QPair<qint64, qint64>, QPair<qint64, int>> stockOf;  // pair -> (row id, quantity)
  Sql::forEachIdSlice(QStringLiteral("SELECT product_id, variant_id, quantity, rowid FROM pos_inventory_movements "
                                     "WHERE product_id IN (%1) AND variant_id IS NOT NULL"),
                      productIds, [&stockOf](SqlQuery& rows) {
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
    try {
      for (const UnitModel& unit :
           Sql::selectRecordsIn<UnitModel>(QStringLiteral("SELECT * FROM pos_units WHERE id IN (%1)"), unitIds.values()))
        if (unit.id) unitNames.insert(*unit.id, unit.name);
    } catch (const std::exception&) {
      unitsFailed = true;  // the search goes on; the names say so
    }
  }

  for (ProductModel& product : products) {
    const qint64 productId = product.id.value_or(0);
    product.variants = variantsOf.take(productId);  // moved out: the sort below copies nothing
    std::sort(product.variants.begin(), product.variants.end(),
              [](const ProductVariantModel& a, const ProductVariantModel& b) { return a.id < b.id; });
    qint64 total = 0;
    for (ProductVariantModel& variant : product.variants) {
      const int stock = variant.id ? stockOf.value({productId, *variant.id}, {0, 0}).second : 0;
      variant.stockQuantity = stock;
      total += stock;
    }
    product.stockQuantity = total;
    if (!RecordValue::hasId(product.unitId)) {  // unit 0 is no unit either
      product.unitName = QString();
    } else if (unitsFailed) {
      product.unitName = QString::fromLatin1(kUnitError);
    } else {
      const auto found = unitNames.constFind(*product.unitId);
      product.unitName = found == unitNames.constEnd() ? QString::fromLatin1(kUnitMissing) : *found;
    }
  }

  // Highest stock first, ties in search order. The records are large, so their order is
  // sorted as positions and each record then moved once into place.
  QList<qsizetype> order(products.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&products](qsizetype a, qsizetype b) {
    return products.at(a).stockQuantity.value_or(0) > products.at(b).stockQuantity.value_or(0);
  });
  QList<ProductModel> sorted;
  sorted.reserve(products.size());
  for (qsizetype i : order) sorted.append(std::move(products[i]));
  return sorted;
}
