#include "config/search_indexes.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include "config/database_helper.h"

namespace SearchIndexes {

namespace {
bool lineIndex = false;

const QStringList& lineColumns() {
  static const QStringList columns{QStringLiteral("sku"), QStringLiteral("name"), QStringLiteral("search_slug")};
  return columns;
}
}  // namespace

QStringList createStatements(const QString& table, const QString& source, const QStringList& columns) {
  const QString names = columns.join(QStringLiteral(", "));
  const QString values = QStringLiteral("new.") + columns.join(QStringLiteral(", new."));
  const QString insert = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.id, %3); ").arg(table, names, values);
  const QString remove = QStringLiteral("DELETE FROM %1 WHERE rowid = old.id; ").arg(table);
  // A replacing insert deletes the old row through the delete trigger too (the connection
  // runs with "recursive_triggers"), so an entry never outlives its row.
  return {
      QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram')").arg(table, names),
      QStringLiteral("CREATE TRIGGER %1_insert AFTER INSERT ON %2 BEGIN %3END").arg(table, source, insert),
      QStringLiteral("CREATE TRIGGER %1_delete AFTER DELETE ON %2 BEGIN %3END").arg(table, source, remove),
      QStringLiteral("CREATE TRIGGER %1_update AFTER UPDATE ON %2 BEGIN %3%4END").arg(table, source, remove, insert),
      QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT id, %2 FROM %3").arg(table, names, source),
  };
}

QStringList dropStatements(const QString& table) {
  return {QStringLiteral("DROP TRIGGER IF EXISTS %1_insert").arg(table),
          QStringLiteral("DROP TRIGGER IF EXISTS %1_delete").arg(table),
          QStringLiteral("DROP TRIGGER IF EXISTS %1_update").arg(table),
          QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)};
}

bool ensure(QSqlDatabase& db, const QString& table, const QString& source, const QStringList& columns) {
  QSqlQuery q(db);
  // The index counts only together with the three triggers that keep it right; a file
  // where one is missing gets the whole index anew.
  q.prepare(QStringLiteral("SELECT sum(type = 'table' AND name = ?), sum(type = 'trigger' AND tbl_name = ? AND "
                           "name IN (?, ?, ?)) FROM sqlite_master"));
  for (const QString& value : {table, source, table + QStringLiteral("_insert"), table + QStringLiteral("_delete"),
                               table + QStringLiteral("_update")})
    q.addBindValue(value);
  if (!q.exec() || !q.next()) return false;
  const bool whole = q.value(0).toInt() == 1 && q.value(1).toInt() == 3;
  q.finish();
  if (whole) return true;
  q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
  q.addBindValue(source);
  if (!q.exec() || !q.next()) {
    qDebug().noquote() << "🟠 search index " + table + " left out, no table " + source;
    return false;
  }
  q.finish();
  // A savepoint inside the opening's transaction: a SQLite without FTS5 undoes only
  // this step and the database opens without the index.
  if (!q.exec(QStringLiteral("SAVEPOINT search_index"))) return false;
  for (const QString& sql : dropStatements(table) + createStatements(table, source, columns)) {
    if (!q.exec(sql)) {
      qWarning().noquote() << "🟠 search index " + table + " not available:" << q.lastError().text();
      q.exec(QStringLiteral("ROLLBACK TO search_index"));
      q.exec(QStringLiteral("RELEASE search_index"));
      return false;
    }
  }
  return q.exec(QStringLiteral("RELEASE search_index"));
}

void ensureLineIndex(QSqlDatabase& db) {
  lineIndex = ensure(db, QLatin1String(kLineTable), QStringLiteral("pos_cart_items"), lineColumns());
}

bool hasLineIndex() {
  try {
    DatabaseHelper::instance().database();  // the opening decides
  } catch (const DatabaseError&) {
    return false;
  }
  return lineIndex;
}

QStringList lineIndexCreateStatements() {
  return createStatements(QLatin1String(kLineTable), QStringLiteral("pos_cart_items"), lineColumns());
}

QStringList lineIndexDropStatements() { return dropStatements(QLatin1String(kLineTable)); }

bool isIndexTable(const QString& table) {
  for (const char* index : {DatabaseHelper::kProductSearchTable, kLineTable})
    if (table.startsWith(QLatin1String(index), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace SearchIndexes
