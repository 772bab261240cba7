/*
 * Reads a period's paid sales in two queries inside one transaction: the sales matching paidWhere,
 * then every line whose sale matches the same condition. Each line is attached to its sale through
 * a map from sale id to list position. The transaction serves only as a read snapshot and is
 * rolled back on success and on failure.
 */
#include "modules/pos/carts/models/cart_ledger.h"

#include <QHash>
#include <QStringList>

#include "config/database_helper.h"
#include "config/database_reader.h"

namespace CartLedger {

QString paidWhere(const PeriodFilter& period, QVariantList& args) {
  QStringList conditions{QStringLiteral("status = ?")};
  args << QStringLiteral("paid");
  addPeriodCondition(period, conditions, args);
  return conditions.join(QStringLiteral(" AND "));
}

QList<CartModel> read(QSqlDatabase& db, const PeriodFilter& period) {
  QVariantList args;
  const QString where = paidWhere(period, args);
  // Both reads see the same committed sales, whatever the till stores meanwhile.
  if (!db.transaction()) throw DatabaseError(QStringLiteral("no read snapshot"));
  QList<CartModel> carts;
  try {
    QHash<qint64, qsizetype> indexOf;
    for (const QVariantMap& row :
         DatabaseReader::select(db, QStringLiteral("SELECT * FROM pos_carts WHERE %1 ORDER BY id ASC").arg(where), args)) {
      carts.append(CartModel::fromMap(row));
      // A sale without an id gets no map entry and so never receives lines.
      if (carts.last().id) indexOf.insert(*carts.last().id, carts.size() - 1);
    }
    const QList<QVariantMap> lines = DatabaseReader::select(
        db,
        QStringLiteral("SELECT * FROM pos_cart_items WHERE cart_id IN (SELECT id FROM pos_carts WHERE %1) ORDER BY id ASC")
            .arg(where),
        args);
    for (const QVariantMap& row : lines) {
      CartItemModel line = CartItemModel::fromMap(row);
      const auto at = indexOf.constFind(line.cartId);
      // A line whose sale id has no entry is dropped.
      if (at != indexOf.constEnd()) carts[*at].items.append(std::move(line));
    }
  } catch (...) {
    // Ends the snapshot before rethrowing, so the connection is not left inside an open
    // transaction.
    db.rollback();
    throw;
  }
  db.rollback();  // nothing was written
  return carts;
}

}  // namespace CartLedger
