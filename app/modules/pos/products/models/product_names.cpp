/*
 * Looks up display names by id for products or for variants. The ids are sorted and duplicates are
 * dropped, then Sql::forEachIdSlice runs the query once per slice of ids, and every result row
 * goes into one hash. An id with no row is simply absent from the result.
 */
#include "modules/pos/products/models/product_names.h"

#include <algorithm>

#include "config/sql_in_list.h"

namespace {

QHash<qint64, QString> namesIn(const QString& table, QList<qint64> ids) {
  // A page names the same product on several rows.
  std::sort(ids.begin(), ids.end());
  // std::unique removes only adjacent repeats, which is why the ids are sorted first; the list
  // arrives by value, so the caller's copy is untouched.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  QHash<qint64, QString> names;
  // A single arg call puts the table name into %1 and writes a literal "%1" for %2 without
  // substituting it again, which leaves that placeholder for forEachIdSlice to fill with the IN
  // list.
  Sql::forEachIdSlice(QStringLiteral("SELECT id, name FROM %1 WHERE id IN (%2)").arg(table, QStringLiteral("%1")), ids,
                      [&names](SqlQuery& query) {
                        while (query.next()) names.insert(query.value(0).toLongLong(), query.value(1).toString());
                      });
  return names;
}

}  // namespace

QHash<qint64, QString> ProductNames::ofProducts(const QList<qint64>& ids) {
  return namesIn(QStringLiteral("pos_products"), ids);
}

QHash<qint64, QString> ProductNames::ofVariants(const QList<qint64>& ids) {
  return namesIn(QStringLiteral("pos_product_variants"), ids);
}
