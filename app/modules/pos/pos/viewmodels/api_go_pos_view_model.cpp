/*
 * Builds and sends the backup e-mail. sentEmailBackup checks the installation's SMTP settings and
 * the addresses, fills a BackupMail from settings and arguments, and hands it to
 * BackupMailer::send. It maps the outcome to a NotifyBack on this object's thread. mailBody
 * supplies the fixed body text with the interval filled in.
 */
#include "modules/pos/pos/viewmodels/api_go_pos_view_model.h"

#include <QDebug>

#include "config/install_settings.h"
#include "modules/pos/pos/services/backup_mailer.h"

QString ApiGoPosViewModel::mailBody(int intervalDays) {
  // Every line, including the last, starts with twelve spaces. The final element is the indent
  // alone, so the body ends with an indented blank line.
  const QString indent(12, QLatin1Char(' '));
  const QStringList lines{
      indent + QStringLiteral("Xin chào,"),
      QString(),
      indent + QStringLiteral("File backup KOrBi của bạn được đính kèm trong email này."),
      QString(),
      indent + QStringLiteral("Tần suất backup: %1").arg(intervalDays),
      QString(),
      indent + QStringLiteral("Trân trọng,"),
      indent + QStringLiteral("KOrBi Backup"),
      indent,
  };
  // Mail travels with CRLF line ends.
  return lines.join(QStringLiteral("\r\n"));
}

namespace {
// An address goes into the mail's headers and the SMTP envelope: a line break or an
// angle bracket in a stored setting could add a header or a recipient.
bool usableAddress(const QString& address) {
  // Rejects an empty string, any space or control character (below 0x21), DEL, and angle brackets;
  // "a b@x" fails on its space.
  if (address.isEmpty()) return false;
  for (QChar c : address)
    if (c.unicode() < 0x21 || c.unicode() == 0x7F || c == QLatin1Char('<') || c == QLatin1Char('>')) return false;
  return true;
}
}  // namespace

NotifyFuture ApiGoPosViewModel::sentEmailBackup(const QString& recipient, int intervalDays, const QString& file,
                                                bool useOwnAccount, const QString& ownAddress,
                                                const QString& ownPassword) {
  const NotifyBack failed = NotifyBack::fail(QStringLiteral("backup_error"));
  // These are optionals. The loop below reads each key again to log the first missing one, and
  // returns before any of them is dereferenced.
  const auto host = InstallSettings::value(InstallSettings::kSmtpHost);
  const auto sender = InstallSettings::value(InstallSettings::kSmtpDefaultUsername);
  const auto senderPassword = InstallSettings::value(InstallSettings::kSmtpDefaultPassword);
  for (const auto* key : {InstallSettings::kSmtpHost, InstallSettings::kSmtpDefaultUsername,
                          InstallSettings::kSmtpDefaultPassword}) {
    if (!InstallSettings::value(key)) {
      qWarning().noquote() << "🟠 backup mail: " + InstallSettings::missingMessage(key);
      return readyNotify(failed);
    }
  }
  // The recipient is checked trimmed and sent trimmed; the default sender is checked as stored.
  if (!usableAddress(recipient.trimmed()) || !usableAddress(*sender) || file.isEmpty()) return readyNotify(failed);
  // The own-account login needs both an address and a password; without them the mail fails
  // instead of falling back to the default account.
  if (useOwnAccount && (!usableAddress(ownAddress.trimmed()) || ownPassword.isEmpty())) return readyNotify(failed);

  BackupMail mail;
  mail.host = *host;
  bool portOk = false;
  const int port = InstallSettings::valueOr(InstallSettings::kSmtpPort, QString()).toInt(&portOk);
  // A missing, non-numeric or out-of-range port falls back to 587: "0" or "70000" give 587, "465"
  // stays 465.
  mail.port = portOk && port > 0 && port < 65536 ? port : 587;
  mail.caFile = InstallSettings::valueOr(InstallSettings::kSmtpCaFile, QString());
  mail.username = useOwnAccount ? ownAddress.trimmed() : *sender;
  mail.password = useOwnAccount ? ownPassword : *senderPassword;
  // From is the default sender even when the login uses the own account.
  mail.from = *sender;
  mail.fromName = QStringLiteral("KOrBi Backup");
  mail.to = recipient.trimmed();
  mail.subject = QStringLiteral("POS KOrBi Backup");
  mail.body = mailBody(intervalDays);
  mail.attachmentPath = file;
  mail.attachmentName = QStringLiteral("POS_korbi_backup.json");
  // The continuation runs in this object's context. Any unsent outcome is logged with its report
  // and becomes the generic failure.
  return BackupMailer::send(mail).then(this, [failed](const MailOutcome& outcome) {
    if (!outcome.sent) {
      qWarning().noquote() << "🟠 backup mail not sent: " + outcome.report;
      return failed;
    }
    return NotifyBack::ok(QStringLiteral("backup_to_email_success"), outcome.report);
  });
}
