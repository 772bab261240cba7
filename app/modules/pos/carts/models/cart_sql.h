#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "config/record_values.h"

// Pieces shared by the sale and sale-line queries.
namespace CartSql {

// "(name LIKE ? OR search_slug LIKE ?)" with the keyword as typed and its search slug,
// each between "%"; nothing for a blank keyword. `columnPrefix` qualifies both columns
// for a joined query ("i.").
void addNameKeywordCondition(const QString& keyword, QStringList& conditions, QVariantList& args,
                             const QString& columnPrefix = QString());

// The full-text query over the sale lines' search index that finds every line the
// condition above finds (and maybe more, which the condition then drops); empty when
// the keyword cannot be narrowed (a blank keyword, a piece of fewer than three letters
// between wildcards on either side, or no index).
QString lineSearchMatch(const QString& keyword);

// The store of a record from the server or an import: the row `matchedId` (when not
// null) is updated with `values` less "id" and `id` becomes that row's id; otherwise
// `values` is inserted ignoring a conflict and `id` becomes the new row's id (kept when
// the insert was ignored).
void updateMatchedOrInsert(const QString& table, QVariantMap values, const QVariant& matchedId,
                           RecordValue::OptInt& id);

}  // namespace CartSql
