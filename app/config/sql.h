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
#include <memory>
#include <optional>

#include "config/database_helper.h"
#include "config/sql_statement_cache.h"

class SqlQuery;
namespace Sql {
// Binds the positional values and runs one statement, prepared once per SQL text.
SqlQuery exec(const QString& sql, const QVariantList& args = {});
}  // namespace Sql

// One statement of the shared connection's statement cache, lent to one caller: bound
// and run by `Sql::exec` or `SqlStatement`, read here, and given back to the cache when
// it goes out of scope (a statement that failed is dropped instead). Values read as the
// Qt driver gives them: integers as qint64, reals as double, text as QString, blobs as
// QByteArray and NULL as a null QString.
class SqlQuery {
 public:
  SqlQuery(SqlQuery&& other) noexcept;
  SqlQuery& operator=(SqlQuery&&) = delete;
  ~SqlQuery();

  // Moves to the next row; false after the last one.
  bool next();
  // A column of the current row, by position or by name (invalid when there is none).
  QVariant value(int index) const;
  QVariant value(const QString& name) const;
  // The rows changed by the statement, and the id of the row it inserted (null if none).
  int numRowsAffected() const;
  QVariant lastInsertId() const;
  // Ends the reading early (the statement keeps no read snapshot meanwhile).
  void finish();
  const QStringList& columns() const { return prepared_.shape->columns; }
  const SqlRowShape& shape() const { return *prepared_.shape; }

 private:
  friend class SqlStatement;
  friend SqlQuery Sql::exec(const QString& sql, const QVariantList& args);
  explicit SqlQuery(const QString& sql);
  // Binds the positional values and runs up to the first row; throws DatabaseError.
  void run(const QVariantList& args);
  [[noreturn]] void fail(const QString& why);

  QString sql_;
  SqlPrepared prepared_;
  QVariantList args_;  // the bound texts stay valid while the statement runs
  quint64 generation_ = 0;
  bool failed_ = false;
  bool pending_ = false;  // the first row is read by run() and not yet given by next()
  bool onRow_ = false;
};

namespace Sql {

enum class Conflict { None, Replace, Ignore };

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

// The rows of a statement as one column -> value map, refreshed in place for each row:
// the column names are read once per result and the values by position, so reading many
// rows allocates nothing per row beyond the values themselves.
class RowReader {
 public:
  explicit RowReader(SqlQuery& query) : query_(query), row_(query.shape().blank) {}
  bool next();
  // The current row; valid until the next call of `next()`.
  const QVariantMap& row() const { return row_; }

 private:
  SqlQuery& query_;
  QVariantMap row_;
};

// Rows read as records through `Record::fromMap(row)`, which may throw for a bad row.
template <typename Record>
QList<Record> selectRecords(const QString& sql, const QVariantList& args = {}) {
  SqlQuery query = exec(sql, args);
  RowReader rows(query);
  QList<Record> records;
  while (rows.next()) records.append(Record::fromMap(rows.row()));
  return records;
}
template <typename Record>
std::optional<Record> selectRecord(const QString& sql, const QVariantList& args = {}) {
  SqlQuery query = exec(sql, args);
  RowReader rows(query);
  if (!rows.next()) return std::nullopt;
  return Record::fromMap(rows.row());
}

}  // namespace Sql

// One statement held for a batch and run many times with fresh values (lines of a sale).
class SqlStatement {
 public:
  explicit SqlStatement(const QString& sql);
  // Binds the positional values, runs the statement and returns the query for reading.
  SqlQuery& run(const QVariantList& args);

 private:
  SqlQuery query_;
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
