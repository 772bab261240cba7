#pragma once

#include <QString>
#include <optional>

#include "config/async.h"
#include "config/view_model.h"

// The automatic e-mailed backup, checked each time the sales list opens. No state of its
// own. The mailing itself is not built yet: every check answers "backup_error", which the
// sales list never shows.
class BackupToEmailViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit BackupToEmailViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Mails the backup document when a backup is due; "backup_error" when none is due or
  // on any failure.
  NotifyFuture checkBackUp(const QString& recipient, std::optional<int> intervalDays, bool useOwnAccount,
                           const QString& ownAddress, const QString& ownPassword) {
    Q_UNUSED(recipient);
    Q_UNUSED(intervalDays);
    Q_UNUSED(useOwnAccount);
    Q_UNUSED(ownAddress);
    Q_UNUSED(ownPassword);
    return readyNotify(NotifyBack::fail(QStringLiteral("backup_error")));
  }
};
