#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The keyword rule shared by the product search, the paged product list, the stock list
// and the searches of the sale and print screens: the keyword is folded like a search
// slug and split into words; every word must occur in the SKU, the name or the search
// slug (SQLite's LIKE ignores the case of ASCII letters). Only the first 200 characters
// of the keyword count, and control characters count as blanks.
struct KeywordClause {
  QStringList tokens;
  // "(sku LIKE ? OR name LIKE ? OR search_slug LIKE ?) AND ..." — empty when there is no token.
  QString where;
  // "%token%" three times per token, in token order.
  QVariantList args;

  bool isEmpty() const { return tokens.isEmpty(); }
};

// `columnPrefix` qualifies the three columns for a joined query (such as "p." for the
// product table of a join); the values always travel as bound parameters.
KeywordClause keywordSearchClause(const QString& keyword, const QString& columnPrefix = QString());

// The same rule for queries over the product table, narrowed first by the products'
// trigram search index where the keyword allows it: the index finds the candidates
// (a superset: it also folds non-ASCII case), the exact rule above decides. Without a
// usable word (every word shorter than three letters or holding a LIKE wildcard) or
// without the index, it is the plain rule. `columnPrefix` qualifies the product table.
KeywordClause productKeywordClause(const QString& keyword, const QString& columnPrefix = QString());
// The same for queries over the sale lines (`pos_cart_items`), with their own index.
KeywordClause lineKeywordClause(const QString& keyword, const QString& columnPrefix = QString());

// The trigram phrases (quoted for a full-text query) that every text matching
// `LIKE '%text%'` must contain: the words of `text` between blanks, LIKE's wildcards ("%",
// "_") and control characters that have three characters or more, each cut to its first
// 200 characters, those with digits and then the longer ones first. Empty when no word is
// long enough: such a text cannot be narrowed.
QStringList trigramPhrasesOf(const QString& text);
