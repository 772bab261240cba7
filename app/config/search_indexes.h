#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Trigram indexes (SQLite FTS5) that narrow keyword searches: over the SKU, name and
// search slug of the products ("pos_products_search", see DatabaseHelper) and of the sale
// lines ("pos_cart_items_search"). Each holds its table's rows under their ids, is kept in
// step by three triggers and is built at the opening when missing. They change no result:
// a search takes its candidates from the index and applies the exact rule to them. A
// SQLite without FTS5 simply has none, and searches scan the table.
namespace SearchIndexes {

inline constexpr const char* kLineTable = "pos_cart_items_search";

// The index `table` over `columns` of `source`, its triggers, and its filling from the
// rows as they are.
QStringList createStatements(const QString& table, const QString& source, const QStringList& columns);
// Its removal, triggers first.
QStringList dropStatements(const QString& table);
// Inside the opening's transaction: builds the index anew when it or one of its triggers
// is missing. False when it cannot be had (no FTS5, or no table `source`).
bool ensure(QSqlDatabase& db, const QString& table, const QString& source, const QStringList& columns);

// The sale lines' index: built at the opening, and whether the open database has it.
void ensureLineIndex(QSqlDatabase& db);
bool hasLineIndex();
// A restore removes it before it replaces every line and builds it again at the end,
// both inside its transaction: one pass over the lines instead of an update per line.
QStringList lineIndexCreateStatements();
QStringList lineIndexDropStatements();

// Whether `table` is a search index or one of the tables FTS5 keeps for it ("_data",
// "_idx", "_content", ...): never backed up, never restored.
bool isIndexTable(const QString& table);

}  // namespace SearchIndexes
