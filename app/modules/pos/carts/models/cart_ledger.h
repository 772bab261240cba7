#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "config/period_condition.h"
#include "modules/pos/carts/models/cart_model.h"

// The sales of the sales ledger: the paid sales of a period with their lines.
namespace CartLedger {

// "status = ? AND <period>" over `pos_carts`, its values appended to `args`.
QString paidWhere(const PeriodFilter& period, QVariantList& args);

// Every paid sale of the period, oldest first, with its lines (by id) in `items`, read in
// one snapshot on a worker's connection (`DatabaseReader::run`): a month of a large shop
// is hundreds of thousands of lines. Throws DatabaseError, so that a failed query never
// reads as a period without revenue.
QList<CartModel> read(QSqlDatabase& db, const PeriodFilter& period);

}  // namespace CartLedger
