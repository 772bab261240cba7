/*
 * Runs SQL straight through libsqlite3 on one cached connection per database file, to give the
 * benchmarks their floor figures. current() hands out that connection and replaces it when
 * DatabaseHelper reports another path. statement() prepares each distinct SQL text once and keeps
 * it in statements_ until the destructor finalizes it, and run() binds values, steps to the end
 * and touches every column. Every SQLite failure becomes a DatabaseError through fail(), so
 * callers get an exception rather than a code.
 */
#include "sqlite_floor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

#include "config/database_helper.h"

namespace {
// Appends SQLite's message for the connection's most recent failure to the step that was
// attempted.
[[noreturn]] void fail(sqlite3* db, const QString& what) {
  throw DatabaseError(what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}
}  // namespace

SqliteFloor& SqliteFloor::current() {
  static std::unique_ptr<SqliteFloor> floor;
  const QString path = DatabaseHelper::instance().databasePath();
  if (!floor || floor->path_ != path) {
    // The old floor is destroyed first, so its statements are finalized and its file closed before
    // the new connection opens.
    floor.reset();
    floor.reset(new SqliteFloor(path));
  }
  return *floor;
}

// Opened without SQLITE_OPEN_CREATE, so the file must already exist; on a failed open SQLite
// usually still sets db_, which sqlite3_errmsg needs.
SqliteFloor::SqliteFloor(const QString& path) : path_(path) {
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    fail(db_, QStringLiteral("open ") + path);
  // The settings of the program's own connection (journal mode is the file's own).
  execute("PRAGMA foreign_keys = ON; PRAGMA mmap_size = 268435456; PRAGMA cache_size = -32000; "
          "PRAGMA recursive_triggers = ON; PRAGMA synchronous = FULL");
}

SqliteFloor::~SqliteFloor() {
  // Every cached statement is finalized before sqlite3_close, which otherwise leaves the
  // connection open as busy.
  for (sqlite3_stmt* statement : std::as_const(statements_)) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void SqliteFloor::execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, QString::fromUtf8(sql));
}

sqlite3_stmt* SqliteFloor::statement(const QString& sql) {
  // Taking a reference into the hash lets a fresh prepare store its handle in place; a failed
  // prepare leaves a null entry, so the next call with that text prepares again.
  sqlite3_stmt*& statement = statements_[sql];
  if (!statement) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
      fail(db_, sql);
  }
  return statement;
}

int SqliteFloor::run(const QString& sql, const QVariantList& args) {
  sqlite3_stmt* stmt = statement(sql);
  // Resets first in case an earlier run threw mid-step and left the statement unfinished.
  sqlite3_reset(stmt);
  for (int i = 0; i < int(args.size()); ++i) {
    const QVariant& value = args[i];
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::Bool:
        // A Bool is bound as 0 or 1.
        sqlite3_bind_int64(stmt, i + 1, value.toLongLong());
        break;
      case QMetaType::Double:
        sqlite3_bind_double(stmt, i + 1, value.toDouble());
        break;
      default:
        if (value.isNull()) {
          sqlite3_bind_null(stmt, i + 1);
        } else {
          const QByteArray text = value.toString().toUtf8();
          // SQLITE_TRANSIENT makes SQLite copy the bytes, because text is freed at the end of this
          // block.
          sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
  }
  int rows = 0;
  int step;
  while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++rows;
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
          // Each value is fetched and kept from being optimised away, so the floor pays for
          // reading every column just as the program does.
          benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
          break;
        case SQLITE_FLOAT:
          benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
          break;
        case SQLITE_TEXT:
          benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
          benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
          break;
        default:
          break;
      }
    }
  }
  // Any result other than SQLITE_DONE, such as a busy or constraint error, ends the run with an
  // exception.
  if (step != SQLITE_DONE) fail(db_, sql);
  // Resets again so the statement holds no read on the file between runs.
  sqlite3_reset(stmt);
  return rows;
}
