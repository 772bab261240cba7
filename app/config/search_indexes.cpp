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
enum FillState { kNone, kFilling, kReady };

// An index of the shared connection's file whose rows stored before it existed are
// copied in on a worker (see ensureFilledIndexes). Its state is written on the UI thread
// and read wherever a search is built.
struct FilledIndex {
  const char* table;
  const char* fillTable;
  const char* source;
  std::atomic<int> state{kNone};
};
FilledIndex productIndex{DatabaseHelper::kProductSearchTable, kProductFillTable, "pos_products"};
FilledIndex lineIndex{kLineTable, kLineFillTable, "pos_cart_items"};
// In the order they are filled: the products first, fewer and wanted at the till at once.
FilledIndex* const filledIndexes[] = {&productIndex, &lineIndex};

// The shared connection's openings, so that a fill of an earlier file reports nothing.
quint64 openingSerial = 0;
// Set while a fill runs; storing true asks it to stop after its batch.
std::shared_ptr<std::atomic<bool>> fillStop;

// Rows copied into an index per transaction (by id range); a write of the window (a
// sale) goes in between two.
constexpr qint64 kFillBatch = 1000;
// A batch that fails (another connection held the write lock past the busy timeout, as a
// long restore does) is tried again after a second, this many times in a row at most.
constexpr int kFillRetries = 20;

// Both indexes hold the same columns of their tables.
const QStringList& indexColumns() {
  static const QStringList columns{QStringLiteral("sku"), QStringLiteral("name"), QStringLiteral("search_slug")};
  return columns;
}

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

// One batch of an index's fill, in a transaction of the worker's connection: the rows
// with ids in [next - kFillBatch, next), then the next id still to copy, or the end.
// Rows written since the triggers came are in the index already; copying them again
// replaces their entry with the same values. False once nothing is left to copy.
bool fillBatch(const FilledIndex& index) {
  SqlTransaction transaction;
  const QString fill = QLatin1String(index.fillTable);
  const QString source = QLatin1String(index.source);
  if (Sql::scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {fill})
          .toInt() == 0)
    return false;  // done, or a restore built the index whole meanwhile
  const QVariant next = Sql::scalar(QStringLiteral("SELECT max(next_id) FROM ") + fill);
  if (!next.isNull()) {
    const qint64 from = next.toLongLong() - kFillBatch;
    const QString names = indexColumns().join(QStringLiteral(", "));
    Sql::exec(QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, %2) SELECT id, %2 FROM %3 WHERE id >= ? AND id < ?")
                  .arg(QLatin1String(index.table), names, source),
              {from, next});
    const QVariant below = Sql::scalar(QStringLiteral("SELECT max(id) FROM %1 WHERE id < ?").arg(source), {from});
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

NotifyBack fill(const FilledIndex& index, const std::atomic<bool>& stop) {
  int failures = 0;
  while (!stop.load()) {
    try {
      if (!fillBatch(index)) return NotifyBack::ok(QStringLiteral("filled"));
      failures = 0;
      DatabaseHelper::letWaitingWriterIn();
    } catch (const DatabaseError& e) {
      if (++failures >= kFillRetries) return NotifyBack::fail(e.text());
      QThread::msleep(1000);
    }
  }
  return NotifyBack::fail(QStringLiteral("stopped"));
}

// At the opening, inside its transaction: see ensureFilledIndexes.
void ensureFilled(QSqlDatabase& db, FilledIndex& index) {
  index.state = kNone;
  const QString table = QLatin1String(index.table);
  const QString fill = QLatin1String(index.fillTable);
  const QString source = QLatin1String(index.source);
  const std::optional<bool> whole = isWhole(db, table, source);
  if (!whole) return;
  if (*whole) {
    index.state = tableExists(db, fill) ? kFilling : kReady;
    return;
  }
  if (!tableExists(db, source)) {
    qDebug().noquote() << "🟠 search index " + table + " left out, no table " + source;
    return;
  }
  // The index and its triggers now, the rows already stored later, on a worker
  // (startFills): copying a large shop's rows takes seconds. From here on the triggers
  // keep every written row in the index; the fill table says which rows are still to
  // copy (ids below its "next_id"). A savepoint inside the opening's transaction: a
  // SQLite without FTS5 undoes only this step and the database opens without the index.
  QSqlQuery q(db);
  const auto failed = [&q, &table] {
    qWarning().noquote() << "🟠 search index " + table + " not available:" << q.lastError().text();
    q.exec(QStringLiteral("ROLLBACK TO search_index"));
    q.exec(QStringLiteral("RELEASE search_index"));
  };
  if (!q.exec(QStringLiteral("SAVEPOINT search_index"))) return;
  for (const QString& sql : dropStatements(table) + QStringList{QStringLiteral("DROP TABLE IF EXISTS ") + fill} +
                                indexStatements(table, source, indexColumns()))
    if (!q.exec(sql)) return failed();
  if (!q.exec(QStringLiteral("SELECT max(id) FROM ") + source) || !q.next()) return failed();
  const QVariant last = q.value(0);
  q.finish();
  if (!last.isNull()) {
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (next_id INTEGER NOT NULL)").arg(fill))) return failed();
    q.prepare(QStringLiteral("INSERT INTO %1 (next_id) VALUES (?)").arg(fill));
    q.addBindValue(last.toLongLong() + 1);
    if (!q.exec()) return failed();
  }
  if (!q.exec(QStringLiteral("RELEASE search_index"))) return failed();
  index.state = last.isNull() ? kReady : kFilling;
}

bool isReady(const FilledIndex& index) {
  try {
    DatabaseHelper::instance().database();  // the opening decides
  } catch (const DatabaseError&) {
    return false;
  }
  return index.state == kReady;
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

void ensureFilledIndexes(QSqlDatabase& db) {
  ++openingSerial;
  for (FilledIndex* index : filledIndexes) ensureFilled(db, *index);
}

bool productIndexUsable(QSqlDatabase& db) {
  const std::optional<bool> whole =
      isWhole(db, QLatin1String(productIndex.table), QLatin1String(productIndex.source));
  return whole && *whole && !tableExists(db, QLatin1String(productIndex.fillTable));
}

void startFills() {
  QCoreApplication* app = QCoreApplication::instance();
  const bool filling = productIndex.state == kFilling || lineIndex.state == kFilling;
  // Without an event loop nobody would hear the end: the searches keep their plain rule.
  if (!filling || fillStop || !app) return;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  fillStop = stop;
  const quint64 serial = openingSerial;
  // The program ends without waiting for the rest: the next opening goes on from there.
  QObject::connect(app, &QCoreApplication::aboutToQuit, app, [stop] { stop->store(true); },
                   Qt::SingleShotConnection);
  // Each index counts once its own copy is done; the end is heard on the UI thread, where
  // the opening it belongs to is known.
  const auto done = [app, serial, stop](FilledIndex* index, const NotifyBack& result) {
    QMetaObject::invokeMethod(app, [index, result, serial, stop] {
      if (stop->load() || serial != openingSerial) return;
      if (result.status) index->state = kReady;
      else qWarning().noquote() << "🟠 search index " + QLatin1String(index->table) + " not filled:" << result.message;
    }, Qt::QueuedConnection);
  };
  DatabaseWriter::run([stop, done] {
    NotifyBack result = NotifyBack::ok(QStringLiteral("filled"));
    for (FilledIndex* index : filledIndexes) {
      if (index->state != kFilling) continue;
      result = fill(*index, *stop);
      done(index, result);
      if (!result.status) break;
    }
    return result;
  }).then(app, [stop](const NotifyBack&) {
    if (fillStop == stop) fillStop.reset();
  });
}

void stopFills() {
  if (fillStop) fillStop->store(true);
  fillStop.reset();
  for (FilledIndex* index : filledIndexes) index->state = kNone;
}

bool hasProductIndex() { return isReady(productIndex); }

bool hasLineIndex() { return isReady(lineIndex); }

QStringList lineIndexCreateStatements() {
  return createStatements(QLatin1String(kLineTable), QLatin1String(lineIndex.source), indexColumns());
}

QStringList lineIndexDropStatements() {
  return dropStatements(QLatin1String(kLineTable))
         << QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(kLineFillTable);
}

QStringList productIndexCreateStatements() {
  return createStatements(QLatin1String(productIndex.table), QLatin1String(productIndex.source), indexColumns());
}

QStringList productIndexDropStatements() {
  return dropStatements(QLatin1String(productIndex.table))
         << QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(kProductFillTable);
}

bool isIndexTable(const QString& table) {
  for (const char* index : {DatabaseHelper::kProductSearchTable, kLineTable})
    if (table.startsWith(QLatin1String(index), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace SearchIndexes
