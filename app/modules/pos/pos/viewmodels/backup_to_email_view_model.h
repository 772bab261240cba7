#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "config/async.h"
#include "config/view_model.h"

// The automatic e-mailed backup, checked each time the sales list opens. No state of its
// own beyond the sending seam.
class BackupToEmailViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit BackupToEmailViewModel(QObject* parent = nullptr);

  // The preference holding the moment at which the last check that mailed a backup began.
  static constexpr const char* kLastBackupKey = "last_auto_backup_date";

  // Sends one backup mail: (recipient, interval in days, file, own account?, own address,
  // own password). By default ApiGoPosViewModel::sentEmailBackup; tests put a fake here.
  using Mailer = std::function<NotifyFuture(const QString&, int, const QString&, bool, const QString&,
                                            const QString&)>;
  Mailer mailer;

  // Mails the backup document when one is due: a recipient and an interval above 0 are
  // set, and no backup was mailed yet or the last one lies at least `intervalDays` whole
  // 24-hour days back. On a sent mail the moment taken at the start is stored and the
  // answer is (true, "POS Backup success To Email. Fize: <size> bytes"); not configured,
  // not due, no document, not sent or any error give (false, "backup_error") and leave
  // the preference as it was.
  NotifyFuture checkBackUp(const QString& recipient, std::optional<int> intervalDays, bool useOwnAccount,
                           const QString& ownAddress, const QString& ownPassword);

  // A stored moment in the document's date form (3 or 6 fraction digits), local time;
  // invalid when it is not one.
  static QDateTime parseMoment(const QString& text);
};
