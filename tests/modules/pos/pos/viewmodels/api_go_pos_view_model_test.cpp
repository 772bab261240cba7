/*
 * Runs the backup mail of ApiGoPosViewModel against a real SMTP server on 127.0.0.1. The server is
 * a Python script started with a fresh self-signed certificate, and it records the login, the
 * envelope and the message as files in its folder. Each test points the install settings at that
 * server through configure, calls sentEmailBackup and waits on its future. It then reads back what
 * the server kept; a missing file means that step never happened. mailBody and the checks made
 * before any connection are tested without a server.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include "config/async.h"
#include "modules/pos/pos/viewmodels/api_go_pos_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// A mail server on 127.0.0.1 (Debian's aiosmtpd) that asks for AUTH, with STARTTLS
// required or not offered at all, and keeps what it receives in its folder.
const char* kServer = R"PY(
import sys, ssl
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword
port, out, mode, cert, key = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
class Handler:
    async def handle_DATA(self, server, session, envelope):
        open(out + '/mail.eml', 'wb').write(envelope.original_content or envelope.content)
        open(out + '/envelope.txt', 'w').write(envelope.mail_from + '\n' + '\n'.join(envelope.rcpt_tos))
        return '250 OK'
def auth(server, session, envelope, mechanism, data):
    if isinstance(data, LoginPassword):
        open(out + '/login.txt', 'wb').write(data.login + b'\n' + data.password)
        return AuthResult(success=data.password == b'right-pass', handled=False)
    return AuthResult(success=False, handled=False)
kw = dict(authenticator=auth, auth_required=True, auth_require_tls=(mode == 'tls'))
if mode == 'tls':
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(cert, key)
    kw.update(tls_context=ctx, require_starttls=True)
c = Controller(Handler(), hostname='127.0.0.1', port=port, **kw)
c.start()
print('READY', flush=True)
sys.stdin.read()
c.stop()
)PY";

// Binds port 0 on loopback so the system picks a free port. It returns that number once the probe
// closes on return, leaving the port for the Python server to bind.
quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

class MailServer {
 public:
  MailServer(const TestEnv& env, bool tls) : dir_(env.path(QStringLiteral("smtp"))), port_(freePort()) {
    QDir().mkpath(dir_);
    const QString script = QDir(dir_).filePath(QStringLiteral("server.py"));
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write(kServer);
    f.close();
    cert_ = QDir(dir_).filePath(QStringLiteral("cert.pem"));
    const QString key = QDir(dir_).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert_, "-days", "1",
                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    openssl.waitForFinished(30000);
    // The arguments follow the script's sys.argv order: port, output folder, mode, certificate,
    // key.
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {script, QString::number(port_), dir_, tls ? QStringLiteral("tls") : QStringLiteral("plain"), cert_, key});
    QDeadlineTimer deadline(15000);
    QByteArray out;
    // Polls stdout every 200 ms for the READY line, for up to 15 s. It stops early if the process
    // has already exited, and ready() then tells the test whether to go on.
    while (!out.contains("READY") && !deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
      process_.waitForReadyRead(200);
      out += process_.readAllStandardOutput();
    }
    ready_ = out.contains("READY");
    if (!ready_) qWarning() << process_.readAllStandardError();
  }
  // Closing stdin ends the script's blocking read, so the script stops its controller. The process
  // is killed if it has not quit within 5 s.
  ~MailServer() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(2000);
  }
  bool ready() const { return ready_; }
  quint16 port() const { return port_; }
  QString cert() const { return cert_; }
  // Returns an empty array when the file is missing, which the tests read as the server never
  // reaching that step.
  QByteArray received(const char* name) const {
    QFile f(QDir(dir_).filePath(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  QString dir_;
  quint16 port_;
  QString cert_;
  QProcess process_;
  bool ready_ = false;
};

// The QFile flushes and closes when it goes out of scope, before the returned path is used as the
// attachment.
QString attachment(const TestEnv& env) {
  const QString path = env.path(QStringLiteral("doc.json"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(R"({"version":1,"tables":{}})");
  return path;
}

}  // namespace

class ApiGoPosViewModelTest : public QObject {
  Q_OBJECT

  static void configure(TestEnv& env, const MailServer& server, bool trusted, const QString& password) {
    QVariantMap values{{"smtp_host", "127.0.0.1"},
                       {"smtp_port", QString::number(server.port())},
                       {"smtp_default_username", "sender@shop.test"},
                       {"smtp_default_password", password}};
    // The client accepts the self-signed certificate only when smtp_ca_file is set. Without it the
    // untrusted-certificate row expects the send to fail.
    if (trusted) values.insert(QStringLiteral("smtp_ca_file"), server.cert());
    env.setInstallSettings(values);
  }

 private Q_SLOTS:
  void sendsOverStartTlsWithLoginAndAttachment() {
    TestEnv env;
    MailServer server(env, true);
    QVERIFY(server.ready());
    // The default password "unused" would fail AUTH, so a success proves that the call's own
    // credentials were used.
    configure(env, server, true, QStringLiteral("unused"));
    ApiGoPosViewModel vm;
    // The user's own account logs in; the From address stays the default sender's.
    const NotifyBack result = awaitFuture(vm.sentEmailBackup(QStringLiteral("owner@shop.test"), 3, attachment(env), true,
                                                             QStringLiteral("me@shop.test"), QStringLiteral("right-pass")),
                                          60000);
    QVERIFY2(result.status, qPrintable(result.message));
    QCOMPARE(result.message, QStringLiteral("backup_to_email_success"));
    QCOMPARE(server.received("login.txt"), QByteArray("me@shop.test\nright-pass"));
    QCOMPARE(server.received("envelope.txt"), QByteArray("sender@shop.test\nowner@shop.test"));
    const QByteArray mail = server.received("mail.eml");
    QVERIFY(mail.contains("From: KOrBi Backup <sender@shop.test>"));
    QVERIFY(mail.contains("To: <owner@shop.test>"));
    QVERIFY(mail.contains("Subject: POS KOrBi Backup"));
    QVERIFY(mail.contains("            T\xe1\xba\xa7n su\xe1\xba\xa5t backup: 3\r\n"));
    QVERIFY(mail.contains("            Xin ch\xc3\xa0o,\r\n\r\n"));
    // The attachment goes out under a fixed file name rather than doc.json, and its bytes are
    // base64 encoded.
    QVERIFY(mail.contains("filename=\"POS_korbi_backup.json\""));
    QVERIFY(mail.contains(QByteArray(R"({"version":1,"tables":{}})").toBase64()));
  }

  void bodyHasItsTwelveBlanks() {
    const QString body = ApiGoPosViewModel::mailBody(7);
    const QStringList lines = body.split(QStringLiteral("\r\n"));
    // Splitting on CRLF gives nine lines, the last being twelve spaces alone. So the body ends
    // with a CRLF followed by that indent.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.last(), QString(12, QLatin1Char(' ')));
    for (const QString& line : lines)
      QVERIFY(line.isEmpty() || line.startsWith(QString(12, QLatin1Char(' '))));
    QCOMPARE(lines.at(4).trimmed(), QStringLiteral("Tần suất backup: 7"));
  }

  void refusedSendsGiveBackupError_data() {
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("password");
    // In the plain row the server offers no STARTTLS. In the untrusted row smtp_ca_file is absent.
    // In the wrong-password row TLS works but AUTH is rejected, so only that row may leave a
    // login.txt behind.
    QTest::newRow("no starttls") << false << true << "right-pass";
    QTest::newRow("untrusted certificate") << true << false << "right-pass";
    QTest::newRow("wrong password") << true << true << "wrong-pass";
  }
  void refusedSendsGiveBackupError() {
    QFETCH(bool, tls);
    QFETCH(bool, trusted);
    QFETCH(QString, password);
    TestEnv env;
    MailServer server(env, tls);
    QVERIFY(server.ready());
    configure(env, server, trusted, password);
    ApiGoPosViewModel vm;
    const NotifyBack result = awaitFuture(
        vm.sentEmailBackup(QStringLiteral("owner@shop.test"), 3, attachment(env), false, QString(), QString()), 60000);
    QVERIFY(!result.status);
    QCOMPARE(result.message, QStringLiteral("backup_error"));
    QVERIFY(server.received("mail.eml").isEmpty());
    // Without STARTTLS (or with a certificate not trusted) the login never leaves.
    if (!tls || !trusted) QVERIFY(server.received("login.txt").isEmpty());
  }

  // No server is started and no port is set in these rows, and each is expected to end in
  // backup_error. The rows are: no host, no default sender, an empty recipient, a recipient
  // carrying a CRLF and a second header, and the own account asked for with no username.
  void missingValuesSendNothing_data() {
    QTest::addColumn<QVariantMap>("install");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<bool>("own");
    const QVariantMap full{{"smtp_host", "127.0.0.1"}, {"smtp_default_username", "s@x.test"}, {"smtp_default_password", "p"}};
    QVariantMap noHost = full;
    noHost.remove(QStringLiteral("smtp_host"));
    QVariantMap noSender = full;
    noSender.remove(QStringLiteral("smtp_default_username"));
    QTest::newRow("no host") << noHost << "a@x.test" << false;
    QTest::newRow("no sender") << noSender << "a@x.test" << false;
    QTest::newRow("no recipient") << full << "" << false;
    QTest::newRow("header in recipient") << full << "a@x.test>\r\nBcc: <b@x.test" << false;
    QTest::newRow("own account without address") << full << "a@x.test" << true;
  }
  void missingValuesSendNothing() {
    QFETCH(QVariantMap, install);
    QFETCH(QString, recipient);
    QFETCH(bool, own);
    TestEnv env;
    env.setInstallSettings(install);
    ApiGoPosViewModel vm;
    const NotifyBack result =
        awaitFuture(vm.sentEmailBackup(recipient, 1, attachment(env), own, QString(), QStringLiteral("pw")));
    QCOMPARE(result.message, QStringLiteral("backup_error"));
  }
};

POS_TEST(ApiGoPosViewModelTest)
#include "api_go_pos_view_model_test.moc"
