#include "config/sql.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

#include "config/sql_statement_cache.h"

namespace {
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

[[noreturn]] void raise(const QSqlQuery& q, const QString& sql) {
  throw DatabaseError(q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
}

// A statement that creates, drops or alters a table, index or trigger.
bool changesSchema(const QString& sql) {
  const QStringView text = QStringView(sql).trimmed();
  for (const char* verb : {"CREATE", "DROP", "ALTER"})
    if (text.startsWith(QLatin1String(verb), Qt::CaseInsensitive)) return true;
  return false;
}
}  // namespace

SqlQuery::SqlQuery(const QString& sql) : sql_(sql) {
  DatabaseHelper& helper = DatabaseHelper::instance();
  if (!helper.isOpen()) helper.database();  // the cache belongs to the open connection
  SqlStatementCache& cache = helper.statements();
  generation_ = cache.generation();
  query_ = cache.take(sql);
  if (!query_) query_ = SqlStatementCache::prepare(sql, helper.database());
}

SqlQuery::~SqlQuery() {
  if (!query_ || failed_) return;
  DatabaseHelper::instance().statements().giveBack(sql_, std::move(query_), generation_);
}

void SqlQuery::run(const QVariantList& args) {
  for (qsizetype i = 0; i < args.size(); ++i) query_->bindValue(int(i), args[i]);
  if (!query_->exec()) {
    failed_ = true;
    raise(*query_, sql_);
  }
}

bool Sql::RowReader::next() {
  if (!query_.next()) return false;
  if (!started_) {
    started_ = true;
    // A name given twice keeps its last column, as a map built column by column does.
    const QSqlRecord record = query_.query().record();
    QHash<QString, int> last;
    for (int i = 0; i < record.count(); ++i) last.insert(record.fieldName(i), i);
    for (auto it = last.cbegin(); it != last.cend(); ++it) row_.insert(it.key(), QVariant());
    sources_.reserve(row_.size());
    for (auto it = row_.cbegin(); it != row_.cend(); ++it) sources_.append(last.value(it.key()));
  }
  qsizetype column = 0;
  for (auto it = row_.begin(); it != row_.end(); ++it) *it = query_.value(sources_[column++]);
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
  if (!query.next()) return {};
  return query.value(0);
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
  SqlQuery q = exec(sql, args);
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

SqlStatement::SqlStatement(const QString& sql) : query_(sql) {}

QSqlQuery& SqlStatement::run(const QVariantList& args) {
  query_.run(args);
  return query_.query();
}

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
