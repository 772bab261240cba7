/*
 * Holds the query pieces that sale and sale-line searches share, plus the update-or-insert step
 * for records that come from the server or an import. The keyword condition and lineSearchMatch
 * read the same keyword both as typed and as its search slug.
 */
#include "modules/pos/carts/models/cart_sql.h"

#include "config/app_setting_helper.h"
#include "config/search_indexes.h"
#include "config/sql.h"
#include "modules/pos/products/models/keyword_search_clause.h"

namespace CartSql {

void addNameKeywordCondition(const QString& keyword, QStringList& conditions, QVariantList& args,
                             const QString& columnPrefix) {
  if (keyword.trimmed().isEmpty()) return;
  // The prefix fills both %1 marks: "i." gives "(i.name LIKE ? OR i.search_slug LIKE ?)".
  conditions << QStringLiteral("(%1name LIKE ? OR %1search_slug LIKE ?)").arg(columnPrefix);
  args << QLatin1Char('%') + keyword + QLatin1Char('%')
       << QLatin1Char('%') + AppSettingHelper::createSearchSlug(keyword) + QLatin1Char('%');
}

QString lineSearchMatch(const QString& keyword) {
  if (keyword.trimmed().isEmpty() || !SearchIndexes::hasLineIndex()) return {};
  // A line is found by its name or by its slug, so each side needs a piece of its own.
  const QStringList byName = trigramPhrasesOf(keyword);
  const QStringList bySlug = trigramPhrasesOf(AppSettingHelper::createSearchSlug(keyword));
  // The two sides are joined by OR, so a side without a phrase would drop lines found only through
  // it; then no full-text query is given at all.
  if (byName.isEmpty() || bySlug.isEmpty()) return {};
  return QStringLiteral("(name : (%1)) OR (search_slug : (%2))")
      .arg(byName.join(QStringLiteral(" AND ")), bySlug.join(QStringLiteral(" AND ")));
}

void updateMatchedOrInsert(const QString& table, QVariantMap values, const QVariant& matchedId,
                           RecordValue::OptInt& id) {
  if (!matchedId.isNull()) {
    values.remove(QStringLiteral("id"));
    Sql::update(table, values, QStringLiteral("id = ?"), {matchedId});
    id = matchedId.toLongLong();
    return;
  }
  // An ignored insert returns 0 or less, and the caller's id then stays as it was.
  const qint64 inserted = Sql::insert(table, values, Sql::Conflict::Ignore);
  if (inserted > 0) id = inserted;
}

}  // namespace CartSql
