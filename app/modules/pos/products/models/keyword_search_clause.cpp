#include "modules/pos/products/models/keyword_search_clause.h"

#include <QPair>
#include <algorithm>

#include "config/app_setting_helper.h"
#include "config/database_helper.h"
#include "config/search_indexes.h"

namespace {

// Nobody types more: a longer keyword would only make the search slower (its cost grows
// with keyword length times stored text length).
constexpr int kMaxKeywordCharacters = 200;

int characterCount(const QString& text) {
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++count)
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
  return count;
}

// The first kMaxKeywordCharacters characters (a surrogate pair is never split), with
// control characters as blanks: a NUL would break the full-text query.
QString usableKeyword(const QString& keyword) {
  QString text;
  int count = 0;
  for (qsizetype i = 0; i < keyword.size() && count < kMaxKeywordCharacters; ++i, ++count) {
    const QChar c = keyword.at(i);
    if (c.isHighSurrogate() && i + 1 < keyword.size() && keyword.at(i + 1).isLowSurrogate()) {
      text += c;
      text += keyword.at(++i);
    } else {
      text += c.category() == QChar::Other_Control ? QChar(u' ') : c;
    }
  }
  return text;
}

}  // namespace

KeywordClause keywordSearchClause(const QString& keyword, const QString& columnPrefix) {
  KeywordClause clause;
  // Split at each single blank and drop the empty pieces, so runs of blanks give no
  // empty words (an empty word would match everything).
  clause.tokens =
      AppSettingHelper::createSearchSlug(usableKeyword(keyword)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList parts;
  for (const QString& token : clause.tokens) {
    parts << QStringLiteral("(%1sku LIKE ? OR %1name LIKE ? OR %1search_slug LIKE ?)").arg(columnPrefix);
    const QString pattern = QLatin1Char('%') + token + QLatin1Char('%');
    clause.args << pattern << pattern << pattern;
  }
  clause.where = parts.join(QStringLiteral(" AND "));
  return clause;
}

namespace {
// The plain rule narrowed first by the trigram index `table` (keyed by the rows' ids).
KeywordClause narrowedKeywordClause(const QString& keyword, const QString& columnPrefix, const QString& table,
                                    bool indexed) {
  KeywordClause clause = keywordSearchClause(keyword, columnPrefix);
  if (clause.isEmpty() || !indexed) return clause;
  QStringList phrases;
  for (const QString& token : clause.tokens) {
    // Trigrams need three characters (not UTF-16 units: "🔥🔥" is two); "%" and "_" are
    // wildcards to LIKE but plain characters to the index, so such words are left to the
    // exact rule alone.
    if (characterCount(token) < 3 || token.contains(QLatin1Char('%')) || token.contains(QLatin1Char('_'))) continue;
    QString quoted = token;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    phrases << QLatin1Char('"') + quoted + QLatin1Char('"');
  }
  if (phrases.isEmpty()) return clause;
  clause.where = QStringLiteral("%1id IN (SELECT rowid FROM %2 WHERE %2 MATCH ?) AND (%3)")
                     .arg(columnPrefix, table, clause.where);
  clause.args.prepend(phrases.join(QStringLiteral(" AND ")));
  return clause;
}
}  // namespace

KeywordClause productKeywordClause(const QString& keyword, const QString& columnPrefix) {
  return narrowedKeywordClause(keyword, columnPrefix, QLatin1String(DatabaseHelper::kProductSearchTable),
                               DatabaseHelper::instance().hasProductSearchIndex());
}

KeywordClause lineKeywordClause(const QString& keyword, const QString& columnPrefix) {
  return narrowedKeywordClause(keyword, columnPrefix, QLatin1String(SearchIndexes::kLineTable),
                               SearchIndexes::hasLineIndex());
}

QStringList trigramPhrasesOf(const QString& text) {
  QList<QPair<QString, int>> pieces;  // text and characters
  QString piece;
  int characters = 0;
  const auto flush = [&] {
    if (characters >= 3) pieces.append({piece, characters});
    piece.clear();
    characters = 0;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    // Every word must occur on its own too. Words, not the whole piece: a phrase of words
    // that every line holds ("model") costs the index a pass over every line. A lone
    // surrogate has no fixed encoding, so it ends a word like a wildcard does.
    if (c == u'%' || c == u'_' || c.isSpace() || c.category() == QChar::Other_Control || (c.isSurrogate() && !pair)) {
      flush();
      continue;
    }
    // A word's own beginning is as good a filter as the whole word.
    if (characters < kMaxKeywordCharacters) {
      piece += c;
      if (pair) piece += text.at(i + 1);
      ++characters;
    }
    if (pair) ++i;
  }
  flush();
  // The index meets its words in this order: numbers (model codes, rarely shared) and
  // longer words first narrow the rest soonest.
  const auto hasDigit = [](const QString& word) { return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }); };
  std::stable_sort(pieces.begin(), pieces.end(), [&](const auto& a, const auto& b) {
    if (hasDigit(a.first) != hasDigit(b.first)) return hasDigit(a.first);
    return a.second > b.second;
  });
  QStringList phrases;
  for (auto& [word, count] : pieces) {
    word.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    phrases << QLatin1Char('"') + word + QLatin1Char('"');
  }
  phrases.removeDuplicates();
  return phrases;
}
