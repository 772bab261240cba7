#pragma once

#include <QString>

#include "config/async.h"
#include "config/view_model.h"

// The e-mailed backup's sending. No state of its own: a fresh one for each mail.
class ApiGoPosViewModel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  // Mails `file` as "POS_korbi_backup.json" to `recipient` through the installation's
  // SMTP server (STARTTLS required, certificate checked). The login is the user's own
  // account when `useOwnAccount` is set, else the installation's default sender; the
  // From address is always the default sender's, shown as "KOrBi Backup".
  // (true, "backup_to_email_success", the send report); (false, "backup_error") for a
  // missing installation value, a missing own address or password, or any failure of
  // the send. The transfer runs on a worker; the future finishes on this object's thread.
  NotifyFuture sentEmailBackup(const QString& recipient, int intervalDays, const QString& file, bool useOwnAccount,
                               const QString& ownAddress, const QString& ownPassword);

  // The mail's plain-text body for an interval of `intervalDays`.
  static QString mailBody(int intervalDays);
};
