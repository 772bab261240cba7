#pragma once

#include <QFuture>
#include <QString>

// One e-mail with one attached file, sent over SMTP with STARTTLS required (nothing,
// the login included, ever goes out in the clear) and the server's certificate checked.
struct BackupMail {
  QString host;
  int port = 587;
  QString caFile;  // extra trusted certificates; empty: the system's
  QString username;
  QString password;  // never logged
  QString from;
  QString fromName;
  QString to;
  QString subject;
  QString body;  // plain text, UTF-8
  QString attachmentPath;  // read from the file as it is sent, never held in memory
  QString attachmentName;
};

struct MailOutcome {
  bool sent = false;
  QString report;  // the server's last reply code, or what went wrong (no secret in it)
};

namespace BackupMailer {

// Sends on a worker thread (the transfer of a large document takes its time); the future
// finishes there, so callers continue with `.then(context, ...)`.
QFuture<MailOutcome> send(const BackupMail& mail);

}  // namespace BackupMailer
