#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Trigram indexes (SQLite FTS5) that narrow keyword searches: over the SKU, name and
// search slug of the products ("pos_products_search", see DatabaseHelper) and of the sale
// lines ("pos_cart_items_search"). Each holds its table's rows under their ids, is kept in
// step by three triggers and is made at the opening when missing. They change no result:
// a search takes its candidates from the index and applies the exact rule to them. A
// SQLite without FTS5 simply has none, and searches scan the table.
namespace SearchIndexes {

inline constexpr const char* kLineTable = "pos_cart_items_search";
// While the rows stored before an index are still being copied into it: the ids below
// its one value "next_id" are still to copy. Named after the index, so that backups and
// restores leave it out as they leave the index out.
inline constexpr const char* kLineFillTable = "pos_cart_items_search_fill";
inline constexpr const char* kProductFillTable = "pos_products_search_fill";

// The index `table` over `columns` of `source`, its triggers, and its filling from the
// rows as they are.
QStringList createStatements(const QString& table, const QString& source, const QStringList& columns);
// Its removal, triggers first.
QStringList dropStatements(const QString& table);

// The products' and the sale lines' indexes, for the shared connection only. At the
// opening (inside its transaction): a file without one gets it with its triggers at once,
// empty, and the rows it holds are copied in afterwards by `startFills` on a worker
// (the products first), a batch per transaction, so a large shop's first opening does not
// wait for them and a sale is never held up for long. `hasProductIndex()` and
// `hasLineIndex()` are true once every row of theirs is in; until then searches use their
// plain rule, with the same results. `stopFills` (the connection closes) ends a fill after
// its batch; the next opening goes on where it stopped.
void ensureFilledIndexes(QSqlDatabase& db);
void startFills();
void stopFills();
bool hasProductIndex();
bool hasLineIndex();
// Whether a worker's connection may narrow by the products' index: the index and its
// triggers are there and the shared connection's fill of it is done. A worker's opening
// never makes the index; the shared connection's opening does.
bool productIndexUsable(QSqlDatabase& db);
// A restore removes it before it replaces every line and builds it again at the end,
// both inside its transaction: one pass over the lines instead of an update per line.
QStringList lineIndexCreateStatements();
QStringList lineIndexDropStatements();
// The same pair for the products' index (with its fill table too), for work that writes
// a whole catalogue in one transaction.
QStringList productIndexCreateStatements();
QStringList productIndexDropStatements();

// Whether `table` is a search index or one of the tables FTS5 keeps for it ("_data",
// "_idx", "_content", ...): never backed up, never restored.
bool isIndexTable(const QString& table);

}  // namespace SearchIndexes
