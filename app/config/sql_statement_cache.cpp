#include "config/sql_statement_cache.h"

#include <QSqlError>

#include "config/database_helper.h"

std::unique_ptr<QSqlQuery> SqlStatementCache::take(const QString& sql) {
  const auto it = idle_.find(sql);
  if (it == idle_.end()) return nullptr;
  std::unique_ptr<QSqlQuery> query = std::move(it->second.query);
  recent_.erase(it->second.use);
  idle_.erase(it);
  return query;
}

std::unique_ptr<QSqlQuery> SqlStatementCache::prepare(const QString& sql, const QSqlDatabase& db) {
  auto query = std::make_unique<QSqlQuery>(db);
  query->setForwardOnly(true);
  if (!query->prepare(sql))
    throw DatabaseError(query->lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
  return query;
}

void SqlStatementCache::giveBack(const QString& sql, std::unique_ptr<QSqlQuery> query, quint64 generation) {
  if (!query || generation != generation_ || idle_.count(sql)) return;
  query->finish();
  recent_.push_front(sql);
  idle_.emplace(sql, Entry{std::move(query), recent_.begin()});
  if (idle_.size() > kCapacity) {
    idle_.erase(recent_.back());
    recent_.pop_back();
  }
}

void SqlStatementCache::clear() {
  idle_.clear();
  recent_.clear();
  ++generation_;
}
