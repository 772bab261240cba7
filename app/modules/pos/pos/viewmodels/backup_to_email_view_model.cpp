#include "modules/pos/pos/viewmodels/backup_to_email_view_model.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

#include "config/clock.h"
#include "config/preferences.h"
#include "modules/pos/pos/viewmodels/api_go_pos_view_model.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"

BackupToEmailViewModel::BackupToEmailViewModel(QObject* parent) : ViewModel(parent) {
  mailer = [this](const QString& recipient, int days, const QString& file, bool own, const QString& address,
                  const QString& password) {
    auto* sender = new ApiGoPosViewModel(this);
    return sender->sentEmailBackup(recipient, days, file, own, address, password).then(this, [sender](NotifyBack r) {
      sender->deleteLater();
      return r;
    });
  };
}

QDateTime BackupToEmailViewModel::parseMoment(const QString& text) {
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})\\.(\\d{3})(\\d{3})?$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return {};
  QDateTime moment = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  if (!moment.isValid()) return {};
  return moment.addMSecs(m.captured(2).toInt());
}

NotifyFuture BackupToEmailViewModel::checkBackUp(const QString& recipient, std::optional<int> intervalDays,
                                                 bool useOwnAccount, const QString& ownAddress,
                                                 const QString& ownPassword) {
  const NotifyBack failed = NotifyBack::fail(QStringLiteral("backup_error"));
  if (recipient.isEmpty() || !intervalDays || *intervalDays <= 0) return readyNotify(failed);
  const int days = *intervalDays;

  // Taken before the document is built: the next interval counts from the start.
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::nowMs());
  const QString last = Preferences::instance().text(QLatin1String(kLastBackupKey));
  if (Preferences::instance().contains(QLatin1String(kLastBackupKey))) {
    const QDateTime lastMoment = parseMoment(last);
    if (!lastMoment.isValid()) return readyNotify(failed);
    const qint64 wholeDays = lastMoment.msecsTo(now) / (24LL * 60 * 60 * 1000);
    if (wholeDays < days) return readyNotify(failed);
  }

  auto self = QPointer<BackupToEmailViewModel>(this);
  return BackupViewmodel::prepareInternalFile().then(this, [=](const std::optional<QString>& file) -> NotifyFuture {
    if (!file || !self) return readyNotify(failed);
    const qint64 size = QFileInfo(*file).size();
    return mailer(recipient, days, *file, useOwnAccount, ownAddress, ownPassword)
        .then(this, [now, size, failed](const NotifyBack& sent) {
          if (!sent.status) return failed;
          Preferences::instance().setValue(QLatin1String(kLastBackupKey),
                                           now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
          return NotifyBack::ok(QStringLiteral("POS Backup success To Email. Fize: %1 bytes").arg(size));
        });
  }).unwrap();
}
