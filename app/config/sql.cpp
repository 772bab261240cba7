#include "config/sql.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

namespace {
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

[[noreturn]] void raise(const QSqlQuery& q, const QString& sql) {
  throw DatabaseError(q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
}

QVariantMap rowOf(const QSqlQuery& q) {
  QVariantMap row;
  const QSqlRecord rec = q.record();
  for (int i = 0; i < rec.count(); ++i) row.insert(rec.fieldName(i), q.value(i));
  return row;
}
}  // namespace

namespace Sql {

QSqlQuery exec(const QString& sql, const QVariantList& args) {
  QSqlQuery q(DatabaseHelper::instance().database());
  q.setForwardOnly(true);
  if (!q.prepare(sql)) raise(q, sql);
  for (qsizetype i = 0; i < args.size(); ++i) q.bindValue(int(i), args[i]);
  if (!q.exec()) raise(q, sql);
  return q;
}

QList<QVariantMap> select(const QString& sql, const QVariantList& args) {
  QSqlQuery q = exec(sql, args);
  QList<QVariantMap> rows;
  while (q.next()) rows.append(rowOf(q));
  return rows;
}

std::optional<QVariantMap> selectOne(const QString& sql, const QVariantList& args) {
  QSqlQuery q = exec(sql, args);
  if (!q.next()) return std::nullopt;
  return rowOf(q);
}

QVariant scalar(const QString& sql, const QVariantList& args) {
  QSqlQuery q = exec(sql, args);
  if (!q.next()) return {};
  return q.value(0);
}

qint64 insert(const QString& table, const QVariantMap& values, Conflict conflict) {
  QStringList columns;
  QVariantList args;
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
  QSqlQuery q = exec(sql, args);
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
  args += whereArgs;
  QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(table), sets.join(QStringLiteral(", ")));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  return exec(sql, args).numRowsAffected();
}

int remove(const QString& table, const QString& where, const QVariantList& whereArgs) {
  QString sql = QStringLiteral("DELETE FROM %1").arg(quoted(table));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  return exec(sql, whereArgs).numRowsAffected();
}

void saveById(const QString& table, const QVariantMap& values, std::optional<qint64>& id) {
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
  return remove(table, QStringLiteral("id IN (%1)").arg(placeholders(ids.size())), args);
}

QString placeholders(qsizetype count) {
  QStringList marks;
  marks.reserve(count);
  for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

}  // namespace Sql

SqlStatement::SqlStatement(const QString& sql) : sql_(sql), query_(DatabaseHelper::instance().database()) {
  query_.setForwardOnly(true);
  if (!query_.prepare(sql_)) fail();
}

QSqlQuery& SqlStatement::run(const QVariantList& args) {
  for (qsizetype i = 0; i < args.size(); ++i) query_.bindValue(int(i), args[i]);
  if (!query_.exec()) fail();
  return query_;
}

void SqlStatement::fail() { raise(query_, sql_); }

SqlTransaction::SqlTransaction() {
  DatabaseHelper& helper = DatabaseHelper::instance();
  QSqlDatabase db = helper.database();
  if (helper.transactionDepth == 0) {
    if (!db.transaction()) throw DatabaseError(db.lastError().text());
    outermost_ = true;
    helper.transactionFailed = false;
  }
  ++helper.transactionDepth;
}

void SqlTransaction::commit() {
  if (done_) return;
  done_ = true;
  DatabaseHelper& helper = DatabaseHelper::instance();
  --helper.transactionDepth;
  if (!outermost_) return;
  QSqlDatabase db = helper.database();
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
  if (!outermost_) {
    helper.transactionFailed = true;
    return;
  }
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
    helper.transactionFailed = failedBefore_;
  } catch (const DatabaseError&) {
    helper.transactionFailed = true;  // the step could not be undone: the unit must not commit
  }
}
