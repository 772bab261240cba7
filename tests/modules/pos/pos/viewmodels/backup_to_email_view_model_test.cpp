/*
 * Tests the view model that mails a database backup, driving it through a FakeMailer so no mail
 * leaves the process. Each test builds a fresh TestEnv and may seed the last-backup preference. It
 * then gives the view model the fake as its mailer and awaits the returned future. init pins Clock
 * to kNow so due dates and the stored moment are fixed, and cleanup restores the default source.
 * The checks cover whether a mail goes out, the arguments and message, and whether the last-backup
 * preference is rewritten or kept.
 */
#include <QFileInfo>
#include <QTest>

#include "config/async.h"
#include "config/clock.h"
#include "config/preferences.h"
#include "config/sql.h"
#include "modules/pos/pos/viewmodels/backup_to_email_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
// 2026-04-10 12:00:00.000 local time.
const QDateTime kNow(QDate(2026, 4, 10), QTime(12, 0));

// Records each call the view model makes, and `answer` chooses whether the reply is a success or
// "backup_error". The lambda captures `this`, so each test keeps the fake alive for as long as the
// view model can call it.
struct FakeMailer {
  int calls = 0;
  bool answer = true;
  QString file;
  QStringList arguments;
  BackupToEmailViewModel::Mailer make() {
    return [this](const QString& to, int days, const QString& f, bool own, const QString& address, const QString&) {
      ++calls;
      file = f;
      // The last parameter is never read, so no test checks the password passed to the mailer.
      arguments = {to, QString::number(days), own ? QStringLiteral("own") : QStringLiteral("default"), address};
      return readyNotify(answer ? NotifyBack::ok(QStringLiteral("backup_to_email_success"))
                                : NotifyBack::fail(QStringLiteral("backup_error")));
    };
  }
};

// Reads back the moment the view model stores; the rows that never set it expect an empty text
// here.
QString stored() { return Preferences::instance().text(QLatin1String(BackupToEmailViewModel::kLastBackupKey)); }
}  // namespace

class BackupToEmailViewModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { Clock::setSource([] { return kNow.toMSecsSinceEpoch(); }); }
  void cleanup() { Clock::setSource({}); }

  void dueOrNot_data() {
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<int>("interval");  // -100: none
    QTest::addColumn<QString>("last");  // "-": no preference
    QTest::addColumn<bool>("sends");
    QTest::newRow("never sent") << "shop@example.com" << 3 << "-" << true;
    // With kNow at 2026-04-10 12:00, 12:01 the day before is 23 h 59 min ago, short of one day.
    QTest::newRow("one day, 23:59 ago") << "shop@example.com" << 1 << "2026-04-09T12:01:00.000" << false;
    // Exactly 24 h counts as due, so the boundary is inclusive.
    QTest::newRow("one day, 24:00 ago") << "shop@example.com" << 1 << "2026-04-09T12:00:00.000" << true;
    // Six fraction digits must still parse; this moment is 24 h and a fraction of a millisecond
    // ago, so it is due.
    QTest::newRow("six fraction digits") << "shop@example.com" << 1 << "2026-04-09T11:59:59.999123" << true;
    // From 04-03 14:00 to 04-10 12:00 is 6 days 22 h, under the 7-day interval.
    QTest::newRow("7 days, 6.9 passed") << "shop@example.com" << 7 << "2026-04-03T14:00:00.000" << false;
    QTest::newRow("no recipient") << "" << 1 << "-" << false;
    QTest::newRow("interval 0") << "shop@example.com" << 0 << "-" << false;
    QTest::newRow("interval negative") << "shop@example.com" << -2 << "-" << false;
    QTest::newRow("no interval") << "shop@example.com" << -100 << "-" << false;
    // A damaged moment counts as never sent, instead of stopping the backups for good.
    QTest::newRow("unreadable moment") << "shop@example.com" << 1 << "yesterday" << true;
    // A moment with an impossible month and hour is treated like an unreadable one: as never sent.
    QTest::newRow("moment out of range") << "shop@example.com" << 1 << "2026-13-45T99:00:00.000" << true;
  }
  void dueOrNot() {
    QFETCH(QString, recipient);
    QFETCH(int, interval);
    QFETCH(QString, last);
    QFETCH(bool, sends);
    TestEnv env;
    Sql::insert(QStringLiteral("pos_products"), {{"name", "A"}, {"sku", "A1"}});
    if (last != QLatin1String("-")) Preferences::instance().setValue(QLatin1String(BackupToEmailViewModel::kLastBackupKey), last);
    BackupToEmailViewModel vm;
    FakeMailer mailer;
    vm.mailer = mailer.make();
    // The -100 marker becomes std::nullopt, the "no interval" case; the account flag is false and
    // the address is empty.
    const NotifyBack result = awaitFuture(vm.checkBackUp(recipient, interval == -100 ? std::nullopt : std::optional<int>(interval),
                                                         false, QString(), QString()));
    QCOMPARE(result.status, sends);
    QCOMPARE(mailer.calls, sends ? 1 : 0);
    if (!sends) {
      QCOMPARE(result.message, QStringLiteral("backup_error"));
      // When nothing is sent, the preference stays exactly as seeded, or absent.
      QCOMPARE(stored(), last == QLatin1String("-") ? QString() : last);
      return;
    }
    // The moment taken at the start, in the document's date form.
    QCOMPARE(stored(), QStringLiteral("2026-04-10T12:00:00.000"));
    const qint64 size = QFileInfo(mailer.file).size();
    QVERIFY(size > 0);
    // On success the message reports the size of the file handed to the mailer, not the mailer's
    // own reply text.
    QCOMPARE(result.message, QStringLiteral("POS Backup success To Email. Fize: %1 bytes").arg(size));
    QCOMPARE(mailer.arguments, (QStringList{recipient, QString::number(interval), "default", ""}));
  }

  // The backup sheet's "sent_to_email": the interval setting is read as a whole number or
  // nothing, and the check's configuration rule decides; when it is met the mail goes now
  // whatever the last automatic backup, and that moment stays.
  void sendNowReadsTheSettings_data() {
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("sentDays");  // 0: nothing sent
    // Spaces around the number are accepted, and " 3 " reaches the mailer as 3 days.
    QTest::newRow("whole number") << "shop@example.com" << " 3 " << 3;
    QTest::newRow("not a number") << "shop@example.com" << "ba ngày" << 0;
    // Only whole numbers count; "2.5" is refused rather than rounded.
    QTest::newRow("fraction") << "shop@example.com" << "2.5" << 0;
    QTest::newRow("empty") << "shop@example.com" << "" << 0;
    QTest::newRow("zero") << "shop@example.com" << "0" << 0;
    QTest::newRow("negative") << "shop@example.com" << "-1" << 0;
    QTest::newRow("no recipient") << " " << "3" << 0;
  }
  void sendNowReadsTheSettings() {
    QFETCH(QString, recipient);
    QFETCH(QString, frequency);
    QFETCH(int, sentDays);
    TestEnv env;
    env.setSetting(QStringLiteral("backup_to_email"), recipient);
    env.setSetting(QStringLiteral("backup_frequency"), frequency);
    // With the mail configuration marked done, the send uses the configured sender, which the fake
    // records as "own" plus this address.
    env.setSetting(QStringLiteral("email_config_done"), QStringLiteral("1"));
    env.setSetting(QStringLiteral("email_config_sent"), QStringLiteral("me@example.com"));
    const QString last = QStringLiteral("2026-04-10T11:00:00.000");  // an hour ago: not due
    Preferences::instance().setValue(QLatin1String(BackupToEmailViewModel::kLastBackupKey), last);
    BackupToEmailViewModel vm;
    FakeMailer mailer;
    vm.mailer = mailer.make();
    const NotifyBack result = awaitFuture(vm.sendNowFromSettings());
    QCOMPARE(mailer.calls, sentDays ? 1 : 0);
    QCOMPARE(result.status, sentDays != 0);
    if (sentDays) {
      // Unlike checkBackUp, the send-now path passes the mailer's reply through unchanged.
      QCOMPARE(result.message, QStringLiteral("backup_to_email_success"));
      QCOMPARE(mailer.arguments, (QStringList{recipient, QString::number(sentDays), "own", "me@example.com"}));
    } else {
      QCOMPARE(result.message, QStringLiteral("backup_error"));
    }
    // Sending now never rewrites the last automatic moment, whether it sent or not.
    QCOMPARE(stored(), last);
  }

  void failedSendKeepsThePreference() {
    TestEnv env;
    Preferences::instance().setValue(QLatin1String(BackupToEmailViewModel::kLastBackupKey),
                                     QStringLiteral("2026-01-01T00:00:00.000"));
    BackupToEmailViewModel vm;
    FakeMailer mailer;
    mailer.answer = false;
    vm.mailer = mailer.make();
    // The last backup in January is long past the 2-day interval, so a send is due and attempted.
    const NotifyBack result = awaitFuture(vm.checkBackUp(QStringLiteral("a@b.c"), 2, true, QStringLiteral("me@b.c"),
                                                         QStringLiteral("pw")));
    QCOMPARE(mailer.calls, 1);
    QCOMPARE(mailer.arguments.at(2), QStringLiteral("own"));
    QCOMPARE(result.message, QStringLiteral("backup_error"));
    // A failed send leaves the old moment, so the next check tries again.
    QCOMPARE(stored(), QStringLiteral("2026-01-01T00:00:00.000"));
  }
};

POS_TEST(BackupToEmailViewModelTest)
#include "backup_to_email_view_model_test.moc"
