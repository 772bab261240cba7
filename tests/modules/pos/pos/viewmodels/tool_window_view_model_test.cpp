#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>

#include "config/app_paths.h"
#include "config/install_settings.h"
#include "modules/pos/pos/viewmodels/tool_window_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {
const QString kAppKey = QStringLiteral("K3y-0f-15-chars");
const QString kSigner = QStringLiteral("signhash/usbtoken1.exe");

// The helpers' assets in the test's own data folder (TestEnv keeps the temporary folder
// private to the test as well).
class LauncherWorld {
 public:
  LauncherWorld() {
    AppPaths::setDataDir(env.path("data"));
    env.setInstallSettings({{InstallSettings::kHelperAppKey, kAppKey}});
  }

  void writeAsset(const QString& relative, const QByteArray& content) const {
    const QString path = env.path("data/assets/" + relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }
  // The signing helper as a shell script with this body.
  void writeSigner(const QByteArray& body) const { writeAsset(kSigner, "#!/bin/sh\n" + body + "\n"); }
  QString signerCopy() const { return AppPaths::tempDir() + "/signhash/usbtoken1.exe"; }

  TestEnv env;
};

ino_t inodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

class ToolWindowViewModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void copiesAreMadeOnceAndRenewedWhenTheyDiffer() {
    LauncherWorld world;
    world.writeAsset("tax_tool.exe", "tax v1");
    world.writeSigner("exit 0");
    ToolWindowViewModel vm;

    const QString tax = vm.pathToExeFolderAssets();
    QCOMPARE(tax, AppPaths::tempDir() + "/tax_tool.exe");
    QCOMPARE(vm.prepareAdbFolder(), world.signerCopy());
    for (const QString& copy : {tax, world.signerCopy()}) {
      QVERIFY(QFileInfo(copy).isExecutable());
      QCOMPARE(QFileInfo(copy).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    }
    QCOMPARE(readAll(tax), QByteArray("tax v1"));
    // The helper's own folder is as private as the temporary folder.
    QCOMPARE(QFileInfo(AppPaths::tempDir() + "/signhash").permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());

    // An identical copy is used as it is, not written again.
    const ino_t first = inodeOf(tax);
    vm.pathToExeFolderAssets();
    QCOMPARE(inodeOf(tax), first);

    // A copy that differs from the shipped helper (an updated program, a damaged copy)
    // is replaced, and a deleted one made again.
    world.writeAsset("tax_tool.exe", "tax v2");
    vm.pathToExeFolderAssets();
    QCOMPARE(readAll(tax), QByteArray("tax v2"));
    QVERIFY(QFile::remove(tax));
    vm.pathToExeFolderAssets();
    QCOMPARE(readAll(tax), QByteArray("tax v2"));
    QVERIFY(QFileInfo(tax).isExecutable());
  }

  void missingAssetThrowsToEveryCaller() {
    LauncherWorld world;
    ToolWindowViewModel vm;
    QVERIFY_THROWS_EXCEPTION(HelperCopyError, vm.pathToExeFolderAssets());
    QVERIFY_THROWS_EXCEPTION(HelperCopyError, vm.prepareAdbFolder());
    QVERIFY_THROWS_EXCEPTION(HelperCopyError, vm.UsbTokenSign("aGFzaA=="));
    QVERIFY(!QFile::exists(world.signerCopy()));
    // The shop is told, in its language, which program is missing and where it belongs.
    try {
      vm.pathToExeFolderAssets();
      QFAIL("no error for a missing helper");
    } catch (const HelperCopyError& e) {
      QCOMPARE(e.text(), "Không tìm thấy chương trình hỗ trợ: " + world.env.path("data/assets/tax_tool.exe"));
    }
  }

  // The helper gets exactly two arguments, whatever the hash holds: no shell reads them.
  void startsWithExactlyTwoArgumentsAndNoShell() {
    LauncherWorld world;
    const QString argsFile = world.env.path("args.txt");
    const QString marker = world.env.path("planted");
    world.writeSigner("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile.toUtf8() +
                      "'\necho c2lnbmF0dXJl");
    ToolWindowViewModel vm;

    const QString hostile = "$(touch " + marker + "); `touch " + marker + "` | rm -rf x";
    NotifyBack r = awaitFuture(vm.UsbTokenSign(hostile));
    QVERIFY(r.status);
    QCOMPARE(readAll(argsFile), ("--hash=" + hostile + "\n--appkey=" + kAppKey + "\n").toUtf8());
    QVERIFY(!QFile::exists(marker));

    // Without a hash the token is tested on the fixed digest.
    r = awaitFuture(vm.UsbTokenSign());
    QVERIFY(r.status);
    QCOMPARE(readAll(argsFile), QStringLiteral("--hash=%1\n--appkey=%2\n").arg(ToolWindowViewModel::kTestDigest, kAppKey).toUtf8());
    QCOMPARE(QByteArray::fromBase64(ToolWindowViewModel::kTestDigest).size(), 20);
  }

  void outputLinesFillLogsAndTheLastLineIsTheSignature() {
    LauncherWorld world;
    // CRLF, an empty line, padding, and a Vietnamese letter whose two bytes arrive in
    // separate pieces: the decoder keeps the first byte for the next piece.
    world.writeSigner("printf 'a\\r\\n\\r\\n   b  \\n'\nprintf 'Ch\\304'\nsleep 0.3\nprintf '\\221 ok\\n'\n"
                      "printf '\\n  c2lnbmF0dXJl  \\r\\n\\n'");
    ToolWindowViewModel vm;
    QSignalSpy changed(&vm, &ViewModel::changed);
    const NotifyBack r = awaitFuture(vm.UsbTokenSign("aGFzaA=="));
    QVERIFY(r.status);
    QCOMPARE(r.message, QStringLiteral("usb_token_done"));
    QCOMPARE(r.data.toString(), QStringLiteral("c2lnbmF0dXJl"));
    QCOMPARE(vm.logs.mid(0, 2), (QStringList{"a", "b"}));
    QVERIFY(vm.logs.contains(QStringLiteral("đ ok")) || vm.logs.contains(QStringLiteral("Chđ ok")));
    QCOMPARE(vm.logs.last(), QStringLiteral("c2lnbmF0dXJl"));
    QVERIFY(!vm.logs.join('\n').contains(QChar::ReplacementCharacter));
    QVERIFY(changed.size() >= 2);
  }

  void failures_data() {
    QTest::addColumn<QByteArray>("asset");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("logs");
    QTest::newRow("exit 0 without output") << QByteArray("#!/bin/sh\nexit 0\n") << true << "usb_token_failed" << QStringList();
    QTest::newRow("last line not Base64")
        << QByteArray("#!/bin/sh\necho c2lnbmF0dXJl\necho 'signed!'\n") << true << "usb_token_failed"
        << QStringList{"c2lnbmF0dXJl", "signed!"};
    QTest::newRow("non-zero exit") << QByteArray("#!/bin/sh\necho c2lnbmF0dXJl\necho oops >&2\nexit 3\n") << true
                                   << "usb_token_failed" << QStringList{"c2lnbmF0dXJl"};
    QTest::newRow("copy cannot run") << QByteArray("\x01\x02 not a program") << true << "usb_token_start_failed"
                                     << QStringList();
    QTest::newRow("no application key") << QByteArray("#!/bin/sh\necho c2lnbmF0dXJl\n") << false
                                        << "usb_token_start_failed" << QStringList();
  }
  void failures() {
    QFETCH(QByteArray, asset);
    QFETCH(bool, withKey);
    QFETCH(QString, message);
    QFETCH(QStringList, logs);
    LauncherWorld world;
    world.writeAsset(kSigner, asset);
    if (!withKey) world.env.setInstallSettings({});
    ToolWindowViewModel vm;
    const NotifyBack r = awaitFuture(vm.UsbTokenSign("aGFzaA=="));
    QVERIFY(!r.status);
    QCOMPARE(r.message, message);
    QVERIFY(!r.data.isValid());
    QCOMPARE(vm.logs, logs);
    if (!withKey) QCOMPARE(r.catchError, InstallSettings::missingMessage(InstallSettings::kHelperAppKey));
  }

  // A helper that prints without end cannot take the memory: the log keeps its last
  // lines (each cut), and the signature is still the last line; an endless line is
  // never taken for one.
  void aFloodOfOutputKeepsOnlyATail_data() {
    QTest::addColumn<QByteArray>("last");  // printed after 30 MB of lines and a 1 MB line
    QTest::addColumn<bool>("withSignature");
    QTest::newRow("then the signature") << QByteArray("echo; echo c2lnbmF0dXJl") << true;
    QTest::newRow("ends inside the long line") << QByteArray("printf c2lnbmF0dXJl") << false;
  }
  void aFloodOfOutputKeepsOnlyATail() {
    QFETCH(QByteArray, last);
    QFETCH(bool, withSignature);
    LauncherWorld world;
    world.writeSigner("yes 0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
                      " | head -n 300000\nhead -c 1000000 /dev/zero | tr '\\0' x\n" + last);
    ToolWindowViewModel vm;
    const NotifyBack r = awaitFuture(vm.UsbTokenSign("aGFzaA=="), 60000);
    QCOMPARE(r.status, withSignature);
    QCOMPARE(r.data.toString(), withSignature ? QStringLiteral("c2lnbmF0dXJl") : QString());
    QVERIFY(!vm.logs.isEmpty() && vm.logs.size() <= 500);
    for (const QString& line : vm.logs) QVERIFY(line.size() <= 2001);
    if (withSignature) QCOMPARE(vm.logs.last(), QStringLiteral("c2lnbmF0dXJl"));
  }

  // A helper that never ends is killed at the time limit and the signing fails.
  void aHelperThatNeverEndsIsKilled() {
    LauncherWorld world;
    const QString pidFile = world.env.path("pid");
    world.writeSigner("echo $$ > '" + pidFile.toUtf8() + "'\necho c2lnbmF0dXJl\nexec sleep 30");
    ToolWindowViewModel::setSigningTimeLimitMs(300);
    ToolWindowViewModel vm;
    const NotifyBack r = awaitFuture(vm.UsbTokenSign("aGFzaA=="), 10000);
    ToolWindowViewModel::setSigningTimeLimitMs(0);
    QVERIFY(!r.status);
    QCOMPARE(r.message, QStringLiteral("usb_token_failed"));
    const pid_t pid = readAll(pidFile).trimmed().toInt();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, 0), -1);
  }

  void destroyingTheViewModelKillsTheHelper() {
    LauncherWorld world;
    const QString pidFile = world.env.path("pid");
    world.writeSigner("echo $$ > '" + pidFile.toUtf8() + "'\necho ready\nexec sleep 30");
    auto vm = std::make_unique<ToolWindowViewModel>();
    const NotifyFuture future = vm->UsbTokenSign("aGFzaA==");
    QTRY_VERIFY(vm->logs.contains("ready"));
    const pid_t pid = readAll(pidFile).trimmed().toInt();
    QVERIFY(pid > 0);
    vm.reset();
    QVERIFY(future.isFinished());
    QCOMPARE(future.result().message, QStringLiteral("usb_token_failed"));
    QVERIFY(!future.result().status);
    QCOMPARE(::kill(pid, 0), -1);
  }
};

POS_TEST(ToolWindowViewModelTest)
#include "tool_window_view_model_test.moc"
