#include "modules/pos/products/models/keyword_search_clause.h"

#include "config/app_setting_helper.h"
#include "config/database_helper.h"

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

KeywordClause productKeywordClause(const QString& keyword, const QString& columnPrefix) {
  KeywordClause clause = keywordSearchClause(keyword, columnPrefix);
  if (clause.isEmpty() || !DatabaseHelper::instance().hasProductSearchIndex()) return clause;
  QStringList phrases;
  for (const QString& token : clause.tokens) {
    // Trigrams need three characters; "%" and "_" are wildcards to LIKE but plain
    // characters to the index, so such words are left to the exact rule alone.
    if (token.size() < 3 || token.contains(QLatin1Char('%')) || token.contains(QLatin1Char('_'))) continue;
    QString quoted = token;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    phrases << QLatin1Char('"') + quoted + QLatin1Char('"');
  }
  if (phrases.isEmpty()) return clause;
  clause.where = QStringLiteral("%1id IN (SELECT rowid FROM %2 WHERE %2 MATCH ?) AND (%3)")
                     .arg(columnPrefix, QLatin1String(DatabaseHelper::kProductSearchTable), clause.where);
  clause.args.prepend(phrases.join(QStringLiteral(" AND ")));
  return clause;
}
