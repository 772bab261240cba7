#include "modules/pos/products/models/keyword_search_clause.h"

#include "config/app_setting_helper.h"

KeywordClause keywordSearchClause(const QString& keyword, const QString& columnPrefix) {
  KeywordClause clause;
  // Split at each single blank and drop the empty pieces, so runs of blanks give no
  // empty words (an empty word would match everything).
  clause.tokens = AppSettingHelper::createSearchSlug(keyword).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList parts;
  for (const QString& token : clause.tokens) {
    parts << QStringLiteral("(%1sku LIKE ? OR %1name LIKE ? OR %1search_slug LIKE ?)").arg(columnPrefix);
    // Bound as UTF-8 bytes: LIKE reads the pattern as text either way, but Qt binds a
    // QString as UTF-16 text, which SQLite converts again for every row it compares
    // (a search over the whole catalogue took three times as long).
    const QByteArray pattern = (QLatin1Char('%') + token + QLatin1Char('%')).toUtf8();
    clause.args << pattern << pattern << pattern;
  }
  clause.where = parts.join(QStringLiteral(" AND "));
  return clause;
}
