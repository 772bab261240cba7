/*
 * Runs SQL through SQLite's C API on the handle of DatabaseHelper's open connection, while
 * transactions go through its QSqlDatabase. SqlQuery borrows a prepared statement from the
 * helper's SqlStatementCache, or prepares one itself. It binds values the way Qt's SQLite driver
 * does, steps the statement, and on destruction hands it back to the cache unless a failure threw.
 * The Sql helpers build INSERT, UPDATE and DELETE text from maps and run everything through
 * `exec`, which empties the cache after a schema change. SqlTransaction nests by a depth counter
 * on the helper, and SqlSavepoint undoes one step inside the open transaction.
 */
#include "config/sql.h"

#include <limits>

#include <sqlite3.h>

#include <QDateTime>
#include <QSqlError>
#include <QStringList>
#include <utility>

#include "config/sql_statement_cache.h"

namespace {
// Wraps the name in double quotes, so a table or column named like an SQL keyword still works.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// A statement that creates, drops or alters a table, index or trigger.
bool changesSchema(const QString& sql) {
  // Leading spaces are ignored and case does not matter: "  create index …" counts, but a
  // statement starting with WITH or a comment does not.
  const QStringView text = QStringView(sql).trimmed();
  for (const char* verb : {"CREATE", "DROP", "ALTER"})
    if (text.startsWith(QLatin1String(verb), Qt::CaseInsensitive)) return true;
  return false;
}

sqlite3* connection() { return DatabaseHelper::instance().handle(); }

// A null value or a null of a type that has one (a null QString is stored as NULL).
bool isNullValue(const QVariant& value) {
  // Beyond an empty variant, the switch checks the held value's own null state, so a null QString
  // binds as NULL and not as "".
  if (value.isNull()) return true;
  switch (value.userType()) {
    case QMetaType::QString:
      return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
      return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
      return static_cast<const QDateTime*>(value.constData())->isNull();
    case QMetaType::QDate:
      return static_cast<const QDate*>(value.constData())->isNull();
    case QMetaType::QTime:
      return static_cast<const QTime*>(value.constData())->isNull();
    default:
      return false;
  }
}

// Binds one value as the Qt driver does, so stored values do not change with the layer.
int bind(sqlite3_stmt* statement, int position, const QVariant& value) {
  if (isNullValue(value)) return sqlite3_bind_null(statement, position);
  switch (value.userType()) {
    case QMetaType::QByteArray: {
      const auto* bytes = static_cast<const QByteArray*>(value.constData());
      // SQLITE_STATIC is enough here because `run` keeps the arguments in `args_` until the
      // statement is run again or destroyed.
      return sqlite3_bind_blob(statement, position, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
      // A bool binds as 0 or 1.
      return sqlite3_bind_int(statement, position, value.toInt());
    case QMetaType::Double:
      return sqlite3_bind_double(statement, position, value.toDouble());
    case QMetaType::ULongLong:
      // Past 64 signed bits SQLite has no whole number: it keeps such a literal as the
      // nearest real, and so does the bind, rather than a wrapped negative number.
      if (value.toULongLong() > qulonglong(std::numeric_limits<qint64>::max()))
        return sqlite3_bind_double(statement, position, double(value.toULongLong()));
      return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::QString: {
      const auto* text = static_cast<const QString*>(value.constData());
      return sqlite3_bind_text16(statement, position, text->utf16(), int(text->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    case QMetaType::QDateTime:
    case QMetaType::QTime:
    default: {
      // The text is local, so SQLITE_TRANSIENT makes SQLite copy it. Example: a QTime of 9:05
      // binds as "09:05:00.000".
      const QString text = value.userType() == QMetaType::QDateTime ? value.toDateTime().toString(Qt::ISODateWithMs)
                           : value.userType() == QMetaType::QTime   ? value.toTime().toString(u"hh:mm:ss.zzz")
                                                                    : value.toString();
      return sqlite3_bind_text16(statement, position, text.utf16(), int(text.size() * sizeof(QChar)),
                                 SQLITE_TRANSIENT);
    }
  }
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
      // NULL reads back as a null variant of type QString, as the Qt driver returns it.
      return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                 sqlite3_column_bytes(statement, column)));
    default: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // Text is read with its byte length, so embedded zero bytes do not cut it short.
      return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
  }
}
}  // namespace

SqlQuery::SqlQuery(const QString& sql) : sql_(sql) {
  DatabaseHelper& helper = DatabaseHelper::instance();
  // Opening the connection first makes sure the cache and handle used below belong to it.
  if (!helper.isOpen()) helper.database();  // the cache belongs to the open connection
  SqlStatementCache& cache = helper.statements();
  // The cache generation at taking is passed back with the statement when the query ends.
  generation_ = cache.generation();
  prepared_ = cache.take(sql);
  if (!prepared_.statement) prepared_ = SqlStatementCache::prepare(sql, helper.handle());
}

SqlQuery::SqlQuery(SqlQuery&& other) noexcept
    : sql_(std::move(other.sql_)),
      prepared_(std::exchange(other.prepared_, {})),
      args_(std::move(other.args_)),
      generation_(other.generation_),
      failed_(other.failed_),
      pending_(other.pending_),
      onRow_(other.onRow_) {}

SqlQuery::~SqlQuery() {
  if (!prepared_.statement) return;
  // A statement that failed is finalized rather than returned to the cache.
  if (failed_) {
    sqlite3_finalize(prepared_.statement);
    return;
  }
  DatabaseHelper::instance().statements().giveBack(sql_, std::move(prepared_), generation_);
}

void SqlQuery::fail(const QString& why) {
  failed_ = true;
  pending_ = onRow_ = false;
  sqlite3_reset(prepared_.statement);
  // The SQL text is appended to the message, so every DatabaseError names the statement that
  // raised it.
  throw DatabaseError(why + QStringLiteral(" [") + sql_ + QLatin1Char(']'));
}

void SqlQuery::run(const QVariantList& args) {
  sqlite3_stmt* statement = prepared_.statement;
  // Resetting drops any rows left from a previous run before new values are bound.
  sqlite3_reset(statement);
  pending_ = onRow_ = false;
  if (sqlite3_bind_parameter_count(statement) != args.size()) fail(QStringLiteral("Parameter count mismatch"));
  // Kept as a member so the blob and text bytes bound with SQLITE_STATIC stay alive.
  args_ = args;
  for (int i = 0; i < int(args_.size()); ++i)
    if (bind(statement, i + 1, args_[i]) != SQLITE_OK) fail(QString::fromUtf8(sqlite3_errmsg(connection())));
  // The first step runs the statement, so that a failing change fails here.
  const int step = sqlite3_step(statement);
  // SQLite prepares a statement again by itself after a schema change made elsewhere.
  if (sqlite3_column_count(statement) != prepared_.shape->columns.size())
    prepared_.shape = SqlStatementCache::shapeOf(statement);
  if (step == SQLITE_ROW) {
    // The first row is already stepped, so `next` hands it out once without stepping again.
    // Example: for two rows, `next` gives row one (pending), steps to row two, then reaches DONE,
    // resets and returns false.
    pending_ = true;
  } else if (step == SQLITE_DONE) {
    sqlite3_reset(statement);
  } else {
    fail(QString::fromUtf8(sqlite3_errmsg(connection())));
  }
}

bool SqlQuery::next() {
  if (pending_) {
    pending_ = false;
    onRow_ = true;
    return true;
  }
  if (!onRow_) return false;
  const int step = sqlite3_step(prepared_.statement);
  if (step == SQLITE_ROW) return true;
  onRow_ = false;
  sqlite3_reset(prepared_.statement);
  if (step != SQLITE_DONE) fail(QString::fromUtf8(sqlite3_errmsg(connection())));
  return false;
}

QVariant SqlQuery::value(int index) const {
  // Gives an invalid QVariant when not on a row or when the index is out of range.
  if (!onRow_ || index < 0 || index >= sqlite3_column_count(prepared_.statement)) return {};
  return columnValue(prepared_.statement, index);
}

// An unknown name gives index -1 and so an invalid QVariant.
QVariant SqlQuery::value(const QString& name) const { return value(int(columns().indexOf(name))); }

// Counts the connection's latest INSERT, UPDATE or DELETE, so it must be read before another
// statement runs.
int SqlQuery::numRowsAffected() const { return sqlite3_changes(connection()); }

QVariant SqlQuery::lastInsertId() const {
  const qint64 id = sqlite3_last_insert_rowid(connection());
  // A rowid of 0 becomes an invalid QVariant, which `toLongLong` turns back into 0.
  return id ? QVariant(id) : QVariant();
}

void SqlQuery::finish() {
  pending_ = onRow_ = false;
  sqlite3_reset(prepared_.statement);
}

bool Sql::RowReader::next() {
  if (!query_.next()) return false;
  const SqlRowShape& shape = query_.shape();
  qsizetype column = 0;
  // Each entry of the row, in order, is filled from the result column that the shape lists at the
  // same position.
  for (auto it = row_.begin(); it != row_.end(); ++it) *it = query_.value(shape.sources[column++]);
  return true;
}

namespace Sql {

SqlQuery exec(const QString& sql, const QVariantList& args) {
  SqlQuery query(sql);
  query.run(args);
  // SQLite prepares its statements again after a schema change by itself; the cache is
  // cleared as well so that no statement outlives the tables it was made for.
  if (changesSchema(sql)) DatabaseHelper::instance().statements().clear();
  return query;
}

QList<QVariantMap> select(const QString& sql, const QVariantList& args) {
  SqlQuery query = exec(sql, args);
  RowReader rows(query);
  QList<QVariantMap> list;
  while (rows.next()) list.append(rows.row());
  return list;
}

std::optional<QVariantMap> selectOne(const QString& sql, const QVariantList& args) {
  SqlQuery query = exec(sql, args);
  RowReader rows(query);
  if (!rows.next()) return std::nullopt;
  return rows.row();
}

QVariant scalar(const QString& sql, const QVariantList& args) {
  SqlQuery query = exec(sql, args);
  // Gives the first column of the first row, or an invalid QVariant when there are no rows.
  if (!query.next()) return {};
  return query.value(0);
}

qint64 insert(const QString& table, const QVariantMap& values, Conflict conflict) {
  QStringList columns;
  QVariantList args;
  // QVariantMap iterates in key order. Example: {price: 2, name: "a"} gives INSERT INTO "t"
  // ("name", "price") VALUES (?, ?).
  for (auto it = values.begin(); it != values.end(); ++it) {
    columns << quoted(it.key());
    args << it.value();
  }
  const char* verb = conflict == Conflict::Replace  ? "INSERT OR REPLACE"
                     : conflict == Conflict::Ignore ? "INSERT OR IGNORE"
                                                    : "INSERT";
  const QString sql = columns.isEmpty()
                          ? QStringLiteral("%1 INTO %2 DEFAULT VALUES").arg(QLatin1String(verb), quoted(table))
                          : QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                                .arg(QLatin1String(verb), quoted(table), columns.join(QStringLiteral(", ")),
                                     placeholders(columns.size()));
  SqlQuery q = exec(sql, args);
  // An ignored conflict changes nothing, so 0 is returned instead of a rowid left over from an
  // earlier insert.
  if (conflict == Conflict::Ignore && q.numRowsAffected() == 0) return 0;
  return q.lastInsertId().toLongLong();
}

int update(const QString& table, const QVariantMap& values, const QString& where, const QVariantList& whereArgs) {
  if (values.isEmpty()) return 0;
  QStringList sets;
  QVariantList args;
  for (auto it = values.begin(); it != values.end(); ++it) {
    sets << quoted(it.key()) + QStringLiteral(" = ?");
    args << it.value();
  }
  // The SET values come first, then the WHERE values, matching the order of the placeholders in
  // the text.
  args += whereArgs;
  QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(table), sets.join(QStringLiteral(", ")));
  // An empty `where` updates every row of the table.
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  return exec(sql, args).numRowsAffected();
}

int remove(const QString& table, const QString& where, const QVariantList& whereArgs) {
  QString sql = QStringLiteral("DELETE FROM %1").arg(quoted(table));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  return exec(sql, whereArgs).numRowsAffected();
}

void saveById(const QString& table, const QVariantMap& values, std::optional<qint64>& id) {
  // Without an id, the row is inserted (replacing any conflicting row) and `id` takes the new
  // rowid. With an id, only that row is updated.
  if (!id)
    id = insert(table, values, Conflict::Replace);
  else
    update(table, values, QStringLiteral("id = ?"), {*id});
}

int removeByIds(const QString& table, const QList<qint64>& ids) {
  if (ids.isEmpty()) return 0;
  QVariantList args;
  args.reserve(ids.size());
  for (qint64 id : ids) args << id;
  // Example: ids {4, 7} give DELETE FROM "t" WHERE id IN (?, ?).
  return remove(table, QStringLiteral("id IN (%1)").arg(placeholders(ids.size())), args);
}

// Example: 3 gives "?, ?, ?" and 0 gives empty text.
QString placeholders(qsizetype count) {
  QStringList marks;
  marks.reserve(count);
  for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

}  // namespace Sql

SqlStatement::SqlStatement(const QString& sql) : query_(sql) {}

SqlQuery& SqlStatement::run(const QVariantList& args) {
  query_.run(args);
  return query_;
}

SqlTransaction::SqlTransaction() {
  DatabaseHelper& helper = DatabaseHelper::instance();
  QSqlDatabase db = helper.database();
  // Only the outermost transaction begins; nested ones just raise the depth.
  if (helper.transactionDepth == 0) {
    // The write lock is taken here, waiting for a worker connection's write to end: a
    // transaction that took it only at its first write would fail there if the other
    // connection had written since its first read.
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw DatabaseError(begin.lastError().text());
    outermost_ = true;
    // Clears a failure flag that an earlier transaction might have left behind.
    helper.transactionFailed = false;
  }
  ++helper.transactionDepth;
}

void SqlTransaction::commit() {
  if (done_) return;
  done_ = true;
  DatabaseHelper& helper = DatabaseHelper::instance();
  --helper.transactionDepth;
  // A nested commit only lowers the depth; the outermost one decides.
  if (!outermost_) return;
  QSqlDatabase db = helper.database();
  // Set when a nested transaction ended without committing. The outermost commit then rolls
  // everything back and throws, even though its own steps succeeded.
  if (helper.transactionFailed) {
    db.rollback();
    helper.transactionFailed = false;
    throw DatabaseError(QStringLiteral("A step of the transaction failed; nothing was saved"));
  }
  if (!db.commit()) {
    const QString error = db.lastError().text();
    db.rollback();
    throw DatabaseError(error);
  }
}

SqlTransaction::~SqlTransaction() {
  if (done_) return;
  DatabaseHelper& helper = DatabaseHelper::instance();
  --helper.transactionDepth;
  // A nested transaction dropped without `commit`, for example by an exception, marks the whole
  // unit failed instead of rolling back on its own.
  if (!outermost_) {
    helper.transactionFailed = true;
    return;
  }
  // A closed connection has nothing left to roll back.
  if (helper.isOpen()) helper.database().rollback();
  helper.transactionFailed = false;
}

SqlSavepoint::SqlSavepoint() {
  DatabaseHelper& helper = DatabaseHelper::instance();
  if (helper.transactionDepth == 0) throw DatabaseError(QStringLiteral("A savepoint needs an open transaction"));
  // SQLite rolls back to the latest savepoint of a name, so one name serves nested steps.
  failedBefore_ = helper.transactionFailed;
  Sql::exec(QStringLiteral("SAVEPOINT step"));
}

void SqlSavepoint::release() {
  if (done_) return;
  // A nested transaction failed during the step. Its writes are rolled back to the savepoint, and
  // the throw tells the caller.
  if (DatabaseHelper::instance().transactionFailed && !failedBefore_) {
    undo();
    throw DatabaseError(QStringLiteral("A step failed; its writes were undone"));
  }
  done_ = true;
  Sql::exec(QStringLiteral("RELEASE step"));
}

SqlSavepoint::~SqlSavepoint() {
  if (!done_) undo();
}

void SqlSavepoint::undo() {
  done_ = true;
  DatabaseHelper& helper = DatabaseHelper::instance();
  try {
    Sql::exec(QStringLiteral("ROLLBACK TO step"));
    Sql::exec(QStringLiteral("RELEASE step"));
    // A successful undo restores the flag to its state before the step, so the surrounding
    // transaction can still commit.
    helper.transactionFailed = failedBefore_;
  } catch (const DatabaseError&) {
    helper.transactionFailed = true;  // the step could not be undone: the unit must not commit
  }
}
