/*
 * Opens the shared database on the calling thread first, so that a new file has its schema and the
 * folder is known, then runs `work` on the global thread pool inside a worker connection to that
 * folder, turning any thrown error into a failed result that is handed back through the promise.
 */
#include "config/database_writer.h"

#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>

#include "config/database_helper.h"

NotifyFuture DatabaseWriter::run(std::function<NotifyBack()> work) {
  QString directory;
  try {
    DatabaseHelper& shared = DatabaseHelper::instance();
    shared.database();  // a new file gets its schema first
    directory = QFileInfo(shared.databasePath()).absolutePath();
  } catch (const DatabaseError& e) {
    return readyNotify(NotifyBack::fail(e.text()));
  }
  auto promise = std::make_shared<QPromise<NotifyBack>>();
  NotifyFuture future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, home = Async::ResultHome(), directory, work = std::move(work)] {
    NotifyBack result;
    {
      // The connection lives only in this block, so it is closed before the result is handed back.
      DatabaseHelper::WorkerConnection connection(directory);
      try {
        result = work();
      } catch (const DatabaseError& e) {
        result = NotifyBack::fail(e.text());
      } catch (const std::exception& e) {
        result = NotifyBack::fail(QString::fromUtf8(e.what()));
      }
    }
    home.finish(promise, result);
  });
  return future;
}
