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
  // 24-hour days back. A stored moment that cannot be read counts as no backup mailed
  // yet, so a damaged preference never stops the automatic backup for good. On a sent
  // mail the moment taken at the start is stored and the answer is (true, "POS Backup
  // success To Email. Fize: <size> bytes"); not configured, not due, no document, not
  // sent or any error give (false, "backup_error") and leave the preference as it was.
  NotifyFuture checkBackUp(const QString& recipient, std::optional<int> intervalDays, bool useOwnAccount,
                           const QString& ownAddress, const QString& ownPassword);

  // The backup sheet's "sent_to_email": mails the backup now with the e-mail settings
  // (`backup_to_email`, `backup_frequency`, `email_config_done`, `email_config_sent` and
  // the secret `email_password_app`), whatever the last automatic backup. The
  // configuration rule of `checkBackUp` applies: no recipient, or an interval that is
  // not a whole number above 0, gives (false, "backup_error") and sends nothing. The
  // mailer's answer otherwise; the preference of the automatic backup stays as it is.
  NotifyFuture sendNowFromSettings();

  // The setting `backup_frequency` as the checks read it: a whole number, or nothing.
  static std::optional<int> intervalDaysSetting();

  // A stored moment in the document's date form (3 or 6 fraction digits), local time;
  // invalid when it is not one.
  static QDateTime parseMoment(const QString& text);
};
