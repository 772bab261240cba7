#pragma once

#include <QDateTime>
#include <QFuture>
#include <QIODevice>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>

#include "config/async.h"
#include "config/view_model.h"

// The backup document of the shop's data and the operations around it. A large shop's
// document exceeds 100 MB, so it never lives in memory: it is streamed row by row into
// the temporary backup file, and every operation (save, share, mail, upload) passes that
// file on. No state of its own: a fresh one is made for each use.
//
// The document: {"version": 1, "date": local time with milliseconds, "tables": {name:
// [rows]}}, keys in that order, rows as column -> stored value (whole, real, text, null).
class BackupViewmodel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // The tables of the document, in document order.
  static const QStringList& tables();
  // "korbi_backup.json" in the private temporary folder, overwritten on every use.
  static QString temporaryFilePath();
  // The settings whose value lives only in the secure store: their rows are written with
  // an empty value, so no document carries a secret.
  static QSet<QString> secretSettingCodes();

  // How far a build of the document has come; written by its worker, read from any thread.
  struct BuildProgress {
    std::atomic<qint64> rowsWritten{0};
    std::atomic<qint64> rowsTotal{0};
  };

  // Streams the document of `db` into `out`, every table read inside one read
  // transaction (one consistent snapshot). A table that cannot be read is left out with
  // the debug line "Lỗi đọc bảng <name>: <error>". Throws DatabaseError when writing to
  // `out` fails or a table breaks off partway.
  // With `progress`, the rows of the snapshot are counted first and each written row
  // counted.
  static void prepareBackupJson(QSqlDatabase& db, QIODevice& out, const QSet<QString>& secretCodes,
                                const QDateTime& now, BuildProgress* progress = nullptr);

  // Builds the temporary backup file on a worker with a read connection of its own (the
  // window never waits) and gives its path, or nothing on any error. The file is written
  // through QSaveFile: whole or left as it was. One build at a time: a call while one
  // runs is given that build's file. Call it from the UI thread.
  static QFuture<std::optional<QString>> prepareInternalFile();
  // Whether a build runs, and its rows written and rows in all (UI thread).
  static bool isBuilding();
  static std::pair<qint64, qint64> buildProgress();

  // The file name the save dialog offers: the search slug of the company name + ".json",
  // or "korbi_backup.json" when the slug leaves no name (a file named ".json" would be
  // hidden). Path separators and leading dots are taken out of the slug.
  static QString defaultFileName(const QString& companyName);

  // Copies the built document to the path the user chose in the save dialog, through
  // QSaveFile. An empty `target` is a cancelled dialog. "dowload_success"; "save_error"
  // when cancelled or on any error.
  static NotifyBack saveToDownloads(const QString& documentFile, const QString& target);
  // The same copy on a worker: a document of hundreds of megabytes takes seconds.
  static NotifyFuture saveToDownloadsAsync(const QString& documentFile, const QString& target);

  // Hands the document file to the desktop's mail composer ("xdg-email"), as there is no
  // share sheet here. "dowload_success"; "Không thể chia sẻ dữ liệu" when the program is
  // missing, cannot start or exits with an error.
  NotifyFuture shareBackupJson(const QString& documentFile);
  // The mail composer started by shareBackupJson (tests put a stand-in first).
  static QString shareProgram;

  // The longest text of a single value a restore reads (its text in the document).
  static constexpr qint64 kMaxValueBytes = 10LL * 1024 * 1024;

  // How far a restore has come; written by its worker, read from any thread.
  struct RestoreProgress {
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint64> bytesTotal{0};
    std::atomic<qint64> rows{0};
  };

  // Replaces, in one transaction, every table the document names, in the document's
  // order: all rows deleted, each row inserted with replace on conflict. Runs on a worker
  // with a writing connection of its own (DatabaseWriter::run); the file is read
  // as a stream. Every value must fit its column's declared type: a whole-number column
  // takes a number within 64 bits (a real there stays as SQLite keeps it, as the program
  // itself stores amounts), a real column a finite number, a text column text or a
  // number (stored as its text), and null only where the column allows it. A secret
  // setting's row is stored with an empty value and its value goes to the secure store.
  // "restore_success"; "File không đúng định dạng" for a JSON document without
  // "tables"; "restore_error" for anything else (no JSON, a name that is no table of the
  // schema, a row that is no object, an unknown column, a value that does not fit or is
  // over kMaxValueBytes, a failing insert), with the reason in `catchError` and every
  // change rolled back.
  // The application's quit (QCoreApplication::aboutToQuit) stops a running restore at
  // once, even inside a long statement: everything is rolled back and the result is
  // "restore_error" with kStoppedAtQuit in `catchError`; a commit that went through
  // before the stop is the whole restore and stays "restore_success". The application
  // waits for the restore's worker as it ends, so only a stop lets it end soon.
  static NotifyFuture handleRestore(const QString& path, std::shared_ptr<RestoreProgress> progress = {});
  // The hub's restore: handleRestore with this view model busy while it runs and its
  // progress below refreshed (changed()) every 100 ms. One restore at a time in the whole
  // program: a start while one runs (a stopped one until it has rolled back) answers
  // (false, "restore_in_progress") at once. On success the settings cache is read again.
  NotifyFuture restore(const QString& path);
  static bool isRestoring();
  // The running restore's progress as last seen here: bytes of the file read, its size,
  // rows written.
  qint64 restoreBytesRead = 0;
  qint64 restoreBytesTotal = 0;
  qint64 restoredRows = 0;

  // The reason of a restore stopped by the application's quit.
  static const QString kStoppedAtQuit;

  // Asks a running restore to stop; any thread (see handleRestore).
  struct RestoreStop;
  // The restore itself on an open writing connection (handleRestore's worker); `stop`
  // may be null.
  static NotifyBack restoreWith(QSqlDatabase& connection, const QString& path, const QSet<QString>& secretCodes,
                                RestoreProgress& progress, RestoreStop* stop = nullptr);
};
