#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <list>
#include <memory>
#include <unordered_map>

// Prepared statements of the shared connection, kept by their SQL text so a repeated
// statement is only bound and run again: SQLite does not parse it anew and Qt does not
// rebuild its statement object. A statement is taken out while a caller reads it and
// given back afterwards, so two callers never share one; a second caller of the same
// text meanwhile gets a statement of its own.
class SqlStatementCache {
 public:
  // Enough for every fixed statement of the program; statements built from lists of
  // varying length (IN lists, keyword words) come and go at the least recently used end.
  static constexpr int kCapacity = 128;

  // The idle statement of this text, ready for new values, or null when none is idle.
  std::unique_ptr<QSqlQuery> take(const QString& sql);
  // A new statement of this text on `db`. Throws DatabaseError when it cannot be prepared.
  static std::unique_ptr<QSqlQuery> prepare(const QString& sql, const QSqlDatabase& db);
  // Gives a statement back once its caller is done: reset (so it holds no read snapshot
  // or lock) and kept for the next caller, unless the cache was cleared meanwhile or an
  // idle one of the same text is already there.
  void giveBack(const QString& sql, std::unique_ptr<QSqlQuery> query, quint64 generation);
  // Forgets every idle statement; statements still lent out are dropped when given back.
  // Called when the connection closes and after a statement changed the schema.
  void clear();
  quint64 generation() const { return generation_; }
  int idleCount() const { return int(idle_.size()); }

 private:
  struct Entry {
    std::unique_ptr<QSqlQuery> query;
    std::list<QString>::iterator use;
  };
  std::unordered_map<QString, Entry> idle_;
  std::list<QString> recent_;  // most recently given back first
  quint64 generation_ = 0;
};
