#pragma once

#include <QDateTime>
#include <QFuture>
#include <QIODevice>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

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

  // Streams the document of `db` into `out`, every table read inside one read
  // transaction (one consistent snapshot). A table that cannot be read is left out with
  // the debug line "Lỗi đọc bảng <name>: <error>". Throws DatabaseError when writing to
  // `out` fails or a table breaks off partway.
  static void prepareBackupJson(QSqlDatabase& db, QIODevice& out, const QSet<QString>& secretCodes,
                                const QDateTime& now);

  // Builds the temporary backup file on a worker with a read connection of its own (the
  // window never waits) and gives its path, or nothing on any error. The file is written
  // through QSaveFile: whole or left as it was.
  static QFuture<std::optional<QString>> prepareInternalFile();

  // Copies the built document to the path the user chose in the save dialog, through
  // QSaveFile. An empty `target` is a cancelled dialog. "dowload_success"; "save_error"
  // when cancelled or on any error.
  static NotifyBack saveToDownloads(const QString& documentFile, const QString& target);

  // Hands the document file to the desktop's mail composer ("xdg-email"), as there is no
  // share sheet here. "dowload_success"; "Không thể chia sẻ dữ liệu" when the program is
  // missing, cannot start or exits with an error.
  NotifyFuture shareBackupJson(const QString& documentFile);
  // The mail composer started by shareBackupJson (tests put a stand-in first).
  static QString shareProgram;

  // Replaces, in one transaction, every table the document names, in the document's
  // order: all rows deleted, each row inserted with replace on conflict. The file is read
  // as a stream. "restore_success"; "File không đúng định dạng" for a JSON document
  // without "tables"; "restore_error" for anything else (no JSON, a name that is no
  // table of the schema, a row that is no object, an unknown column, a failing insert),
  // with every change rolled back.
  static NotifyBack handleRestore(const QString& path);
};
