/*
 * Keeps idle prepared statements by SQL text, with a most-recent-first list for eviction. take
 * lends one out, giveBack resets and refiles it (evicting the oldest past kCapacity), and clear
 * finalizes the idle ones and bumps the generation, so statements lent out before the clear are
 * finalized when they come back.
 */
#include "config/sql_statement_cache.h"

#include <sqlite3.h>

#include <QHash>

#include "config/database_helper.h"

std::shared_ptr<const SqlRowShape> SqlStatementCache::shapeOf(sqlite3_stmt* statement) {
  auto shape = std::make_shared<SqlRowShape>();
  const int count = sqlite3_column_count(statement);
  QHash<QString, int> last;
  for (int i = 0; i < count; ++i) {
    const QString name = QString::fromUtf8(sqlite3_column_name(statement, i));
    shape->columns << name;
    // For a name given twice the later position overwrites the earlier one, so columns "a, b, a"
    // read "a" from column 2.
    last.insert(name, i);
  }
  for (auto it = last.cbegin(); it != last.cend(); ++it) shape->blank.insert(it.key(), QVariant());
  // blank is a QVariantMap, ordered by name, and sources follows that order: columns "b, a" give
  // sources 1, 0.
  for (auto it = shape->blank.cbegin(); it != shape->blank.cend(); ++it) shape->sources << last.value(it.key());
  return shape;
}

SqlStatementCache::~SqlStatementCache() { clear(); }

SqlPrepared SqlStatementCache::take(const QString& sql) {
  const auto it = idle_.find(sql);
  if (it == idle_.end()) return {};
  SqlPrepared prepared = std::move(it->second.prepared);
  recent_.erase(it->second.use);
  idle_.erase(it);
  return prepared;
}

SqlPrepared SqlStatementCache::prepare(const QString& sql, sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  const void* tail = nullptr;
  // The length in bytes of the UTF-16 text, as sqlite3_prepare16_v3 expects.
  const int size = int(sql.size() * sizeof(QChar));
  if (sqlite3_prepare16_v3(db, sql.utf16(), size, SQLITE_PREPARE_PERSISTENT, &statement, &tail) != SQLITE_OK) {
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    throw DatabaseError(error + QStringLiteral(" [") + sql + QLatin1Char(']'));
  }
  // tail points just past the first statement; anything but blanks after it is a second statement.
  const qsizetype used = (static_cast<const QChar*>(tail) - sql.constData());
  if (!QStringView(sql).mid(used).trimmed().isEmpty()) {
    sqlite3_finalize(statement);
    throw DatabaseError(QStringLiteral("Only one statement at a time [") + sql + QLatin1Char(']'));
  }
  if (!statement)  // only blanks or a comment
    throw DatabaseError(QStringLiteral("No statement [") + sql + QLatin1Char(']'));
  return {statement, shapeOf(statement)};
}

void SqlStatementCache::giveBack(const QString& sql, SqlPrepared prepared, quint64 generation) {
  if (!prepared.statement) return;
  // A stale generation means clear ran since the take; an idle entry of the same text means
  // another caller already gave one back.
  if (generation != generation_ || idle_.count(sql)) {
    sqlite3_finalize(prepared.statement);
    return;
  }
  sqlite3_reset(prepared.statement);
  sqlite3_clear_bindings(prepared.statement);
  recent_.push_front(sql);
  idle_.emplace(sql, Entry{std::move(prepared), recent_.begin()});
  if (idle_.size() > kCapacity) {
    const auto oldest = idle_.find(recent_.back());
    sqlite3_finalize(oldest->second.prepared.statement);
    idle_.erase(oldest);
    recent_.pop_back();
  }
}

void SqlStatementCache::clear() {
  for (auto& [sql, entry] : idle_) sqlite3_finalize(entry.prepared.statement);
  idle_.clear();
  recent_.clear();
  ++generation_;
}
