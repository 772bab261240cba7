#include "config/search_indexes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>

#include "config/database_helper.h"
#include "config/database_writer.h"
#include "config/sql.h"

namespace SearchIndexes {

namespace {
enum LineState { kLineNone, kLineFilling, kLineReady };
// The sale lines' index of the shared connection's file. Written on the UI thread, read
// wherever a search is built.
std::atomic<int> lineState{kLineNone};
// The shared connection's openings, so that a fill of an earlier file reports nothing.
quint64 openingSerial = 0;
// Set while a fill runs; storing true asks it to stop after its batch.
std::shared_ptr<std::atomic<bool>> fillStop;

// Lines copied into the index per transaction (by id range); a write of the window (a
// sale) goes in between two.
constexpr qint64 kFillBatch = 1000;
// A batch that fails (another connection held the write lock past the busy timeout, as a
// long restore does) is tried again after a second, this many times in a row at most.
constexpr int kFillRetries = 20;

const QStringList& lineColumns() {
  static const QStringList columns{QStringLiteral("sku"), QStringLiteral("name"), QStringLiteral("search_slug")};
  return columns;
}

QString lineSource() { return QStringLiteral("pos_cart_items"); }

bool tableExists(QSqlDatabase& db, const QString& table) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
  q.addBindValue(table);
  return q.exec() && q.next();
}

// Whether the index and its three triggers are all there; none when it cannot be read.
std::optional<bool> isWhole(QSqlDatabase& db, const QString& table, const QString& source) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT sum(type = 'table' AND name = ?), sum(type = 'trigger' AND tbl_name = ? AND "
                           "name IN (?, ?, ?)) FROM sqlite_master"));
  for (const QString& value : {table, source, table + QStringLiteral("_insert"), table + QStringLiteral("_delete"),
                               table + QStringLiteral("_update")})
    q.addBindValue(value);
  if (!q.exec() || !q.next()) return std::nullopt;
  return q.value(0).toInt() == 1 && q.value(1).toInt() == 3;
}

// The index and the three triggers that keep it in step with `source`, without its filling.
QStringList indexStatements(const QString& table, const QString& source, const QStringList& columns) {
  const QString names = columns.join(QStringLiteral(", "));
  const QString values = QStringLiteral("new.") + columns.join(QStringLiteral(", new."));
  const QString insert = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.id, %3); ").arg(table, names, values);
  const QString remove = QStringLiteral("DELETE FROM %1 WHERE rowid = old.id; ").arg(table);
  // A replacing insert deletes the old row through the delete trigger too (the connection
  // runs with "recursive_triggers"), so an entry never outlives its row.
  return {
      QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram')").arg(table, names),
      QStringLiteral("CREATE TRIGGER %1_insert AFTER INSERT ON %2 BEGIN %3END").arg(table, source, insert),
      QStringLiteral("CREATE TRIGGER %1_delete AFTER DELETE ON %2 BEGIN %3END").arg(table, source, remove),
      QStringLiteral("CREATE TRIGGER %1_update AFTER UPDATE ON %2 BEGIN %3%4END").arg(table, source, remove, insert),
  };
}

// One batch of the lines' fill, in a transaction of the worker's connection: the lines
// with ids in [next - kFillBatch, next), then the next id still to copy, or the end.
// Lines written since the triggers came are in the index already; copying them again
// replaces their entry with the same values. False once nothing is left to copy.
bool fillBatch() {
  SqlTransaction transaction;
  const QString fill = QLatin1String(kLineFillTable);
  if (Sql::scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {fill})
          .toInt() == 0)
    return false;  // done, or a restore built the index whole meanwhile
  const QVariant next = Sql::scalar(QStringLiteral("SELECT max(next_id) FROM ") + fill);
  if (!next.isNull()) {
    const qint64 from = next.toLongLong() - kFillBatch;
    const QString names = lineColumns().join(QStringLiteral(", "));
    Sql::exec(QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, %2) SELECT id, %2 FROM %3 WHERE id >= ? AND id < ?")
                  .arg(QLatin1String(kLineTable), names, lineSource()),
              {from, next});
    const QVariant below =
        Sql::scalar(QStringLiteral("SELECT max(id) FROM %1 WHERE id < ?").arg(lineSource()), {from});
    if (!below.isNull()) {
      Sql::exec(QStringLiteral("UPDATE %1 SET next_id = ?").arg(fill), {below.toLongLong() + 1});
      transaction.commit();
      return true;
    }
  }
  Sql::exec(QStringLiteral("DROP TABLE ") + fill);
  transaction.commit();
  return false;
}

NotifyBack fillLines(const std::atomic<bool>& stop) {
  int failures = 0;
  while (!stop.load()) {
    try {
      if (!fillBatch()) return NotifyBack::ok(QStringLiteral("filled"));
      failures = 0;
      DatabaseHelper::letWaitingWriterIn();
    } catch (const DatabaseError& e) {
      if (++failures >= kFillRetries) return NotifyBack::fail(e.text());
      QThread::msleep(1000);
    }
  }
  return NotifyBack::fail(QStringLiteral("stopped"));
}
}  // namespace

QStringList createStatements(const QString& table, const QString& source, const QStringList& columns) {
  const QString names = columns.join(QStringLiteral(", "));
  return indexStatements(table, source, columns)
         << QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT id, %2 FROM %3").arg(table, names, source);
}

QStringList dropStatements(const QString& table) {
  return {QStringLiteral("DROP TRIGGER IF EXISTS %1_insert").arg(table),
          QStringLiteral("DROP TRIGGER IF EXISTS %1_delete").arg(table),
          QStringLiteral("DROP TRIGGER IF EXISTS %1_update").arg(table),
          QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)};
}

bool ensure(QSqlDatabase& db, const QString& table, const QString& source, const QStringList& columns) {
  // The index counts only together with the three triggers that keep it right; a file
  // where one is missing gets the whole index anew.
  const std::optional<bool> whole = isWhole(db, table, source);
  if (!whole) return false;
  if (*whole) return true;
  if (!tableExists(db, source)) {
    qDebug().noquote() << "🟠 search index " + table + " left out, no table " + source;
    return false;
  }
  QSqlQuery q(db);
  // A savepoint inside the opening's transaction: a SQLite without FTS5 undoes only
  // this step and the database opens without the index.
  if (!q.exec(QStringLiteral("SAVEPOINT search_index"))) return false;
  for (const QString& sql : dropStatements(table) + createStatements(table, source, columns)) {
    if (!q.exec(sql)) {
      qWarning().noquote() << "🟠 search index " + table + " not available:" << q.lastError().text();
      q.exec(QStringLiteral("ROLLBACK TO search_index"));
      q.exec(QStringLiteral("RELEASE search_index"));
      return false;
    }
  }
  return q.exec(QStringLiteral("RELEASE search_index"));
}

void ensureLineIndex(QSqlDatabase& db) {
  ++openingSerial;
  lineState = kLineNone;
  const QString table = QLatin1String(kLineTable);
  const QString fill = QLatin1String(kLineFillTable);
  const std::optional<bool> whole = isWhole(db, table, lineSource());
  if (!whole) return;
  if (*whole) {
    lineState = tableExists(db, fill) ? kLineFilling : kLineReady;
    return;
  }
  if (!tableExists(db, lineSource())) {
    qDebug().noquote() << "🟠 search index " + table + " left out, no table " + lineSource();
    return;
  }
  // The index and its triggers now, the lines already stored later, on a worker
  // (startLineFill): copying a large shop's lines takes many seconds. From here on the
  // triggers keep every written line in the index; the fill table says which lines are
  // still to copy (ids below its "next_id"). A savepoint inside the opening's transaction:
  // a SQLite without FTS5 undoes only this step and the database opens without the index.
  QSqlQuery q(db);
  const auto failed = [&q] {
    qWarning().noquote() << "🟠 search index " + QLatin1String(kLineTable) + " not available:" << q.lastError().text();
    q.exec(QStringLiteral("ROLLBACK TO search_index"));
    q.exec(QStringLiteral("RELEASE search_index"));
  };
  if (!q.exec(QStringLiteral("SAVEPOINT search_index"))) return;
  for (const QString& sql : lineIndexDropStatements() + indexStatements(table, lineSource(), lineColumns()))
    if (!q.exec(sql)) return failed();
  if (!q.exec(QStringLiteral("SELECT max(id) FROM ") + lineSource()) || !q.next()) return failed();
  const QVariant last = q.value(0);
  q.finish();
  if (!last.isNull()) {
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (next_id INTEGER NOT NULL)").arg(fill))) return failed();
    q.prepare(QStringLiteral("INSERT INTO %1 (next_id) VALUES (?)").arg(fill));
    q.addBindValue(last.toLongLong() + 1);
    if (!q.exec()) return failed();
  }
  if (!q.exec(QStringLiteral("RELEASE search_index"))) return failed();
  lineState = last.isNull() ? kLineReady : kLineFilling;
}

void startLineFill() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an event loop nobody would hear the end: the search keeps its plain rule.
  if (lineState != kLineFilling || fillStop || !app) return;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  fillStop = stop;
  const quint64 serial = openingSerial;
  // The program ends without waiting for the rest: the next opening goes on from there.
  QObject::connect(app, &QCoreApplication::aboutToQuit, app, [stop] { stop->store(true); },
                   Qt::SingleShotConnection);
  DatabaseWriter::run([stop] { return fillLines(*stop); }).then(app, [serial, stop](const NotifyBack& result) {
    if (fillStop == stop) fillStop.reset();
    if (stop->load() || serial != openingSerial) return;
    if (result.status) lineState = kLineReady;
    else qWarning().noquote() << "🟠 search index " + QLatin1String(kLineTable) + " not filled:" << result.message;
  });
}

void stopLineFill() {
  if (fillStop) fillStop->store(true);
  fillStop.reset();
  lineState = kLineNone;
}

bool hasLineIndex() {
  try {
    DatabaseHelper::instance().database();  // the opening decides
  } catch (const DatabaseError&) {
    return false;
  }
  return lineState == kLineReady;
}

QStringList lineIndexCreateStatements() {
  return createStatements(QLatin1String(kLineTable), QStringLiteral("pos_cart_items"), lineColumns());
}

QStringList lineIndexDropStatements() {
  return dropStatements(QLatin1String(kLineTable))
         << QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(kLineFillTable);
}

bool isIndexTable(const QString& table) {
  for (const char* index : {DatabaseHelper::kProductSearchTable, kLineTable})
    if (table.startsWith(QLatin1String(index), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace SearchIndexes
