#include "modules/pos/pos/services/sell_search.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

#include "config/record_values.h"
#include "config/sql.h"
#include "modules/pos/categories/models/unit_model.h"

namespace {

// SQLite binds at most 32,766 values per statement.
constexpr qsizetype kIdsPerStatement = 30000;

// Rows of `sql` (one "%1" for the IN list) over every id, one statement per slice.
QList<QVariantMap> selectIn(const QString& sql, const QList<qint64>& ids) {
  QList<QVariantMap> rows;
  for (qsizetype start = 0; start < ids.size(); start += kIdsPerStatement) {
    const QList<qint64> part = ids.mid(start, kIdsPerStatement);
    QVariantList args;
    args.reserve(part.size());
    for (qint64 id : part) args << id;
    rows += Sql::select(sql.arg(Sql::placeholders(part.size())), args);
  }
  return rows;
}

}  // namespace

QList<ProductModel> SellSearch::searchProducts(const QString& keyword) {
  QList<ProductModel> products = ProductModel::searchByKeyword(keyword);
  if (products.isEmpty()) return products;

  QList<qint64> productIds;
  QList<qint64> unitIds;
  productIds.reserve(products.size());
  for (const ProductModel& product : products) {
    if (product.id) productIds << *product.id;
    if (RecordValue::hasId(product.unitId)) unitIds << *product.unitId;
  }

  QHash<qint64, QList<ProductVariantModel>> variantsOf;
  for (const QVariantMap& row :
       selectIn(QStringLiteral("SELECT * FROM pos_product_variants WHERE product_id IN (%1)"), productIds)) {
    const ProductVariantModel variant = ProductVariantModel::fromMap(row);
    variantsOf[variant.productId].append(variant);
  }

  // The first stock row of each product and variant pair, as a per-product lookup finds
  // it. Three columns read straight from the statement: a broad keyword brings thousands.
  QHash<QPair<qint64, qint64>, QPair<qint64, int>> stockOf;  // pair -> (row id, quantity)
  for (qsizetype start = 0; start < productIds.size(); start += kIdsPerStatement) {
    const QList<qint64> part = productIds.mid(start, kIdsPerStatement);
    QVariantList args;
    args.reserve(part.size());
    for (qint64 id : part) args << id;
    SqlQuery rows = Sql::exec(QStringLiteral("SELECT product_id, variant_id, quantity, rowid FROM pos_inventory_movements "
                                              "WHERE product_id IN (%1) AND variant_id IS NOT NULL")
                                   .arg(Sql::placeholders(part.size())),
                               args);
    while (rows.next()) {
      const QPair<qint64, qint64> key{rows.value(0).toLongLong(), rows.value(1).toLongLong()};
      const qint64 rowId = rows.value(3).toLongLong();
      auto found = stockOf.find(key);
      if (found == stockOf.end()) stockOf.insert(key, {rowId, rows.value(2).toInt()});
      else if (rowId < found->first) *found = {rowId, rows.value(2).toInt()};
    }
  }

  QHash<qint64, QString> unitNames;
  bool unitsFailed = false;
  if (!unitIds.isEmpty()) {
    try {
      for (const QVariantMap& row :
           selectIn(QStringLiteral("SELECT * FROM pos_units WHERE id IN (%1)"), unitIds)) {
        const UnitModel unit = UnitModel::fromMap(row);
        if (unit.id) unitNames.insert(*unit.id, unit.name);
      }
    } catch (const std::exception&) {
      unitsFailed = true;  // the search goes on; the names say so
    }
  }

  for (ProductModel& product : products) {
    const qint64 productId = product.id.value_or(0);
    product.variants = variantsOf.value(productId);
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

  std::stable_sort(products.begin(), products.end(), [](const ProductModel& a, const ProductModel& b) {
    return a.stockQuantity.value_or(0) > b.stockQuantity.value_or(0);
  });
  return products;
}
