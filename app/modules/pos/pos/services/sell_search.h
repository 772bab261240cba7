#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "modules/pos/products/models/keyword_search_clause.h"
#include "modules/pos/products/models/product_model.h"

// The till's keyword search, in two steps so that a keyword matching the whole catalogue
// costs only what is shown: first the matching product ids in the till's order (one
// query that reads ids and stock figures, no records), then the records of the rows
// about to be shown, a page at a time, each with its variants, each variant's stock and
// the product's stock and unit name filled in. Both run on the connection they are given
// (a reader's, on a worker thread) and throw DatabaseError when a query fails.
namespace SellSearch {

// Unit name of a product whose unit row does not exist.
inline constexpr auto kUnitMissing = "N/A";
// Unit name of every product with a unit when the unit lookup failed.
inline constexpr auto kUnitError = "Error";

// The ids of the products matching `clause` (made by `productKeywordClause(keyword,
// "p.")`), highest stock first and equal stocks in the search's own order. A variant's
// stock is the quantity of its product's first stock row for that variant (0 without
// one), a product's stock the sum over its variants. An empty clause matches nothing.
QList<qint64> orderedMatches(QSqlDatabase& db, const KeywordClause& clause);

// The products of `ids` in the order of `ids` (an id without a row is left out), filled
// as the till shows them: variants by id, their stock as above, the product's stock, and
// the unit name ("" without a unit, kUnitMissing when its row is gone, kUnitError for
// every product with a unit when the unit lookup fails).
QList<ProductModel> enrich(QSqlDatabase& db, const QList<qint64>& ids);

}  // namespace SellSearch
