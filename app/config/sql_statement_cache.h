#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <list>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// What a prepared statement gives back per row, read once when it is prepared: the column
// names, and a column -> null map with, for each of its entries (in the map's order), the
// column it is read from. A name given twice keeps its last column.
struct SqlRowShape {
  QStringList columns;
  QVariantMap blank;
  QList<int> sources;
};

// A statement prepared on the shared connection, with the shape of its rows.
struct SqlPrepared {
  sqlite3_stmt* statement = nullptr;
  std::shared_ptr<const SqlRowShape> shape;
};

// Prepared statements of the shared connection, kept by their SQL text so a repeated
// statement is only bound and run again: SQLite does not parse it anew and nothing of
// its columns is built again. A statement is taken out while a caller reads it and given
// back afterwards, so two callers never share one; a second caller of the same text
// meanwhile gets a statement of its own.
class SqlStatementCache {
 public:
  // Enough for every fixed statement of the program; statements built from lists of
  // varying length (IN lists, keyword words) come and go at the least recently used end.
  static constexpr int kCapacity = 128;

  ~SqlStatementCache();

  // The idle statement of this text, ready for new values; none (null statement) when no
  // statement of this text is idle.
  SqlPrepared take(const QString& sql);
  // A new statement of this text on `db`. Throws DatabaseError when it cannot be prepared
  // or holds more than one statement.
  static SqlPrepared prepare(const QString& sql, sqlite3* db);
  // Gives a statement back once its caller is done: reset (so it holds no read snapshot
  // or lock) and kept for the next caller, unless the cache was cleared meanwhile or an
  // idle one of the same text is already there (then it is finalized).
  void giveBack(const QString& sql, SqlPrepared prepared, quint64 generation);
  // Finalizes every idle statement; statements still lent out are finalized when given
  // back. Called before the connection closes and after a statement changed the schema.
  void clear();
  // The shape of the rows of a prepared statement.
  static std::shared_ptr<const SqlRowShape> shapeOf(sqlite3_stmt* statement);
  quint64 generation() const { return generation_; }
  int idleCount() const { return int(idle_.size()); }

 private:
  struct Entry {
    SqlPrepared prepared;
    std::list<QString>::iterator use;
  };
  std::unordered_map<QString, Entry> idle_;
  std::list<QString> recent_;  // most recently given back first
  quint64 generation_ = 0;
};
