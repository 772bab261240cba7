#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QList>
#include <QVariant>
#include <atomic>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "config/async.h"

// Long read-only work (statistics over a whole large catalogue) on a worker thread with a
// connection of its own to the application's database, so the window never waits for it.
// A connection belongs to the thread that opened it; the write-ahead log lets this one
// read what was committed when it starts while the UI thread's connection keeps writing.
namespace DatabaseReader {

// Runs `read` on the global thread pool. The future gives `ok("success", value)`, or a
// failure with the error text when the database cannot be opened or `read` throws. `read` uses only the connection it is given.
NotifyFuture run(std::function<QVariant(QSqlDatabase& db)> read);

// Inside `read`: every row of a statement on that connection as column -> value maps,
// with the values as the shared connection's SQL layer gives them (integers as qint64,
// NULL as a null QString). Throws DatabaseError when the statement fails.
QList<QVariantMap> select(QSqlDatabase& db, const QString& sql, const QVariantList& args = {});

}  // namespace DatabaseReader

// The same reads on one worker thread of its own that keeps its read-only connection open
// between reads, for reads that follow each other quickly (a search at every keystroke):
// a new connection starts with a cold page cache, which costs more than such a read.
// Reads run one after the other in the order given; the connection follows the database
// helper's file when it changes. Destroying the reader never waits: the read in progress
// ends on its own, those still queued are dropped (their futures are cancelled), then the
// thread closes its connection and ends.
class DatabaseReaderThread : public QObject {
  Q_OBJECT
 public:
  explicit DatabaseReaderThread(QObject* parent = nullptr);
  ~DatabaseReaderThread() override;

  NotifyFuture run(std::function<QVariant(QSqlDatabase& db)> read);

 private:
  QObject* worker_;  // lives on the reader's thread: the queued reads are its events
  QString connection_;
  std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
};
