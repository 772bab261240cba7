#pragma once

// The small SQL layer every model uses on the one shared connection. Values always
// travel as bound parameters; table and column names come from the program only.
// Every function throws DatabaseError on failure; models catch it at their boundary.

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "config/database_helper.h"

namespace Sql {

enum class Conflict { None, Replace, Ignore };

// Prepares, binds the positional values and runs one statement.
QSqlQuery exec(const QString& sql, const QVariantList& args = {});
// All rows as column -> value maps.
QList<QVariantMap> select(const QString& sql, const QVariantList& args = {});
std::optional<QVariantMap> selectOne(const QString& sql, const QVariantList& args = {});
// The first column of the first row, or null.
QVariant scalar(const QString& sql, const QVariantList& args = {});
// Inserts a row from column -> value; returns the new row's id (0 when ignored).
qint64 insert(const QString& table, const QVariantMap& values, Conflict conflict = Conflict::None);
// Updates the rows matching `where` (with its own `?` values); returns the changed count.
int update(const QString& table, const QVariantMap& values, const QString& where, const QVariantList& whereArgs);
int remove(const QString& table, const QString& where, const QVariantList& whereArgs);
// The save of a record by its local id: without `id` the row is inserted (replacing a row
// of the same key) and `id` becomes the new row's id; with one, the row of that id is
// updated.
void saveById(const QString& table, const QVariantMap& values, std::optional<qint64>& id);
// Deletes the rows whose "id" is in `ids`; an empty list runs no statement and gives 0.
int removeByIds(const QString& table, const QList<qint64>& ids);
// "?, ?, ?" for an IN list of `count` values (count > 0).
QString placeholders(qsizetype count);

// Rows read as records through `Record::fromMap(row)`, which may throw for a bad row.
template <typename Record>
QList<Record> selectRecords(const QString& sql, const QVariantList& args = {}) {
  const QList<QVariantMap> rows = select(sql, args);
  QList<Record> records;
  records.reserve(rows.size());
  for (const QVariantMap& row : rows) records.append(Record::fromMap(row));
  return records;
}
template <typename Record>
std::optional<Record> selectRecord(const QString& sql, const QVariantList& args = {}) {
  const std::optional<QVariantMap> row = selectOne(sql, args);
  if (!row) return std::nullopt;
  return Record::fromMap(*row);
}

}  // namespace Sql

// One statement prepared once and run many times with fresh values (batches of lines).
class SqlStatement {
 public:
  explicit SqlStatement(const QString& sql);
  // Binds the positional values, runs the statement and returns the query for reading.
  QSqlQuery& run(const QVariantList& args);

 private:
  [[noreturn]] void fail();
  QString sql_;
  QSqlQuery query_;
};

// A transaction on the shared connection that joins the caller's transaction when one is
// already open, so that a service can be called alone or as one step of a larger unit.
// Without `commit()` the destructor rolls back (an inner one marks the outer to roll back).
class SqlTransaction {
 public:
  SqlTransaction();
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;

  // Commits (only the outermost really commits). Throws DatabaseError when the commit
  // fails or an inner transaction failed.
  void commit();
  bool isOutermost() const { return outermost_; }

 private:
  bool outermost_ = false;
  bool done_ = false;
};

// One step inside the caller's open SqlTransaction that may fail on its own: unless
// released, the destructor undoes the step's writes and the transaction goes on as if the
// step had never run (a failed inner SqlTransaction of the step no longer dooms it).
class SqlSavepoint {
 public:
  SqlSavepoint();
  ~SqlSavepoint();
  SqlSavepoint(const SqlSavepoint&) = delete;
  SqlSavepoint& operator=(const SqlSavepoint&) = delete;

  // Keeps the step's writes. Throws DatabaseError (and undoes them) when a step of it
  // failed without throwing.
  void release();

 private:
  void undo();
  bool failedBefore_ = false;
  bool done_ = false;
};
