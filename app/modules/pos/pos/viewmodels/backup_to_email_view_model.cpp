/*
 * Implements the automatic and the manual e-mailed backup. Both checkBackUp and
 * sendNowFromSettings require a recipient and a whole interval above 0. Both build the document
 * with BackupViewmodel::prepareInternalFile and pass it to the mailer seam, which by default
 * creates a short-lived ApiGoPosViewModel for each mail. Only checkBackUp reads and updates the
 * last-backup preference, parsing it with parseMoment and writing it in the form parseMoment
 * accepts.
 */
#include "modules/pos/pos/viewmodels/backup_to_email_view_model.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

#include "config/clock.h"
#include "config/preferences.h"
#include "config/settings_cache.h"
#include "modules/pos/pos/viewmodels/api_go_pos_view_model.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"

BackupToEmailViewModel::BackupToEmailViewModel(QObject* parent) : ViewModel(parent) {
  mailer = [this](const QString& recipient, int days, const QString& file, bool own, const QString& address,
                  const QString& password) {
    // A fresh sender for each mail, parented here and deleted once its answer has been passed on.
    auto* sender = new ApiGoPosViewModel(this);
    return sender->sentEmailBackup(recipient, days, file, own, address, password).then(this, [sender](NotifyBack r) {
      sender->deleteLater();
      return r;
    });
  };
}

QDateTime BackupToEmailViewModel::parseMoment(const QString& text) {
  // Only the first three fraction digits count, so a six-digit fraction is cut to milliseconds,
  // not rounded.
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})\\.(\\d{3})(\\d{3})?$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return {};
  // No time spec is given, so the moment is local time. A well-formed but impossible value, such
  // as month 13, fails here.
  QDateTime moment = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  if (!moment.isValid()) return {};
  return moment.addMSecs(m.captured(2).toInt());
}

std::optional<int> BackupToEmailViewModel::intervalDaysSetting() {
  bool whole = false;
  // Surrounding spaces are allowed: "7" gives 7, while "7.5" or an empty setting give nothing.
  const int days = getSettingSync(QStringLiteral("backup_frequency")).trimmed().toInt(&whole);
  return whole ? std::optional<int>(days) : std::nullopt;
}

namespace {
bool configured(const QString& recipient, std::optional<int> intervalDays) {
  // An interval of zero or below counts as not configured.
  return !recipient.trimmed().isEmpty() && intervalDays && *intervalDays > 0;
}
}  // namespace

NotifyFuture BackupToEmailViewModel::checkBackUp(const QString& recipient, std::optional<int> intervalDays,
                                                 bool useOwnAccount, const QString& ownAddress,
                                                 const QString& ownPassword) {
  const NotifyBack failed = NotifyBack::fail(QStringLiteral("backup_error"));
  if (!configured(recipient, intervalDays)) return readyNotify(failed);
  const int days = *intervalDays;

  // Taken before the document is built: the next interval counts from the start.
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::nowMs());
  if (Preferences::instance().contains(QLatin1String(kLastBackupKey))) {
    const QDateTime lastMoment = parseMoment(Preferences::instance().text(QLatin1String(kLastBackupKey)));
    if (!lastMoment.isValid()) {
      qWarning().noquote() << "🟠 backup mail: the last backup's moment cannot be read; a backup is due";
    } else if (lastMoment.msecsTo(now) / (24LL * 60 * 60 * 1000) < days) {
      return readyNotify(failed);
    }
  }

  // The document is built asynchronously; self shows whether this view model was destroyed
  // meanwhile, and then nothing is mailed.
  auto self = QPointer<BackupToEmailViewModel>(this);
  return BackupViewmodel::prepareInternalFile().then(this, [=, this](const std::optional<QString>& file) -> NotifyFuture {
    if (!file || !self) return readyNotify(failed);
    // The size is read before mailing, for the success message.
    const qint64 size = QFileInfo(*file).size();
    return mailer(recipient, days, *file, useOwnAccount, ownAddress, ownPassword)
        .then(this, [now, size, failed](const NotifyBack& sent) {
          if (!sent.status) return failed;
          // Written only after the mail was sent, using the start moment in the millisecond form
          // that parseMoment reads back.
          Preferences::instance().setValue(QLatin1String(kLastBackupKey),
                                           now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
          return NotifyBack::ok(QStringLiteral("POS Backup success To Email. Fize: %1 bytes").arg(size));
        });
  }).unwrap();
}

NotifyFuture BackupToEmailViewModel::sendNowFromSettings() {
  const NotifyBack failed = NotifyBack::fail(QStringLiteral("backup_error"));
  const QString recipient = getSettingSync(QStringLiteral("backup_to_email"));
  const std::optional<int> days = intervalDaysSetting();
  if (!configured(recipient, days)) return readyNotify(failed);
  // The own-account flag and address come from settings. With the flag set and an unusable
  // address, the sender fails the mail.
  const bool ownAccount = getBoolSetting(QStringLiteral("email_config_done"));
  const QString ownAddress = getSettingSync(QStringLiteral("email_config_sent"));
  auto self = QPointer<BackupToEmailViewModel>(this);
  return BackupViewmodel::prepareInternalFile()
      .then(this,
            [=, this](const std::optional<QString>& file) -> NotifyFuture {
              if (!file || !self) return readyNotify(failed);
              // The application password is read only here and handed straight on.
              return mailer(recipient, *days, *file, ownAccount, ownAddress,
                            getSecretSetting(QStringLiteral("email_password_app")));
            })
      .unwrap();
}
