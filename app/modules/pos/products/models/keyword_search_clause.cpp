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
    const QString pattern = QLatin1Char('%') + token + QLatin1Char('%');
    clause.args << pattern << pattern << pattern;
  }
  clause.where = parts.join(QStringLiteral(" AND "));
  return clause;
}
