#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// The floor under the program's figures: the same SQL with the same bound values run
// straight on libsqlite3, on the same database file, in the same process. Each statement
// is prepared once and every column of every row is read, so the difference between a
// benchmark and its floor is what the program's own layers cost.
class SqliteFloor {
 public:
  // The floor's connection to the application's current database file (see
  // BenchFixture::ensureDatabase), opened with the program's connection settings;
  // opened anew when the application's database moved to another file.
  static SqliteFloor& current();
  ~SqliteFloor();

  // Runs a statement with these values and reads every row; returns the row count.
  int run(const QString& sql, const QVariantList& args = {});
  // Runs statements without values (BEGIN, COMMIT).
  void execute(const char* sql);

 private:
  explicit SqliteFloor(const QString& path);
  sqlite3_stmt* statement(const QString& sql);

  QString path_;
  sqlite3* db_ = nullptr;
  QHash<QString, sqlite3_stmt*> statements_;
};
