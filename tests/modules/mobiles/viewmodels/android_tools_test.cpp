#include <QDir>
#include <QFile>
#include <QTest>

#include "config/app_paths.h"
#include "config/async.h"
#include "modules/mobiles/services/adb_tools.h"
#include "modules/mobiles/services/phone_tools.h"
#include "modules/mobiles/viewmodels/adb_apps_delete_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_apps_viewmodel.h"
#include "modules/mobiles/viewmodels/adb_block_update_viewmodel.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using namespace mobiles;

namespace {

// Returns <missing> when the file cannot be read, so a comparison fails visibly.
QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}
// Creates the parent folders first. Tests use this to seed assets and to put a file in the way.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

// A world for the Android tools: stand-in scripts in the test's asset folder, a
// stand-in adb and opener.
struct Tools {
  TestEnv env;
  QString assets = env.path("assets");
  QString tool;  // the tool folder
  StandInScript opener{env.path("bin"), "opener", ""};
  Tools() {
    // The asset folder, adb path and opener are set before any view model is made.
    PhoneTools::setAssetDir(assets);
    PhoneTools::setAdb("/usr/bin/adb-stand-in");
    PhoneTools::setOpener(opener.path());
    // A two-package keep list that the app search compares against.
    writeFile(assets + "/keep_list.txt", "com.zing.zalo\ncom.facebook.katana\n");
    // Empty scripts make each name exist, and the info script returns an empty JSON object.
    for (const char* name : {"cmd_get_apps.sh", "cmd_delete_apps.sh", "cmd_list_action.sh"}) writeFile(assets + "/" + name, "");
    writeFile(assets + "/cmd_read_info.sh", "echo '{}'");
    // Only the path is computed here; nothing creates the folder.
    tool = AppPaths::tempDir() + "/adb";
  }
  // The default failure body prints the run number to stderr and exits 1. The first failTimes runs
  // use failBody, and later runs use body.
  StandInScript script(const QString& name, const QString& body, int failTimes = 0,
                       const QString& failBody = QStringLiteral("echo \"failed $RUN\" >&2; exit 1")) {
    // The script is written into the asset folder under the given name, replacing the seeded file.
    return StandInScript(assets, name, body, failTimes, failBody);
  }
};

}  // namespace

class AndroidToolsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void commandLines() {
    Tools t;
    // Writes apps.txt next to the running script, that is, in the tool folder where the copy runs.
    auto getApps = t.script("cmd_get_apps.sh", "printf 'a\\nb\\n' > \"$(dirname \"$0\")/apps.txt\"");
    auto del = t.script("cmd_delete_apps.sh", "");
    auto action = t.script("cmd_list_action.sh", "");
    t.script("cmd_read_info.sh", "echo '{}'");

    AdbAppsViewModel apps;
    awaitFuture(apps.timAppConLai());
    AdbAppsDeleteViewModel deleter;
    awaitFuture(deleter.deleteAppsConLai());
    awaitFuture(deleter.deleteAllApps());
    awaitFuture(deleter.deleteGoogleApps());
    AdbBlockUpdateViewModel block;
    awaitFuture(block.adbAction("googlePlayOff"));

    const QString tmp = AppPaths::tempDir();
    const QString adb = "[/usr/bin/adb-stand-in]\n";
    // Each run logs the adb path, the keep-list file, an empty argument and mode 0, with -- ending
    // the run.
    QCOMPARE(getApps.argsLog(), adb + "[" + t.tool + "/protected_apps.txt]\n[]\n[0]\n--\n");
    // Three deletions: the remaining list, all apps via apps.txt, and Google apps, which receives
    // the temp folder's app_con_lai.txt rather than the tool folder's.
    QCOMPARE(del.argsLog(), adb + "[" + tmp + "/adb/app_con_lai.txt]\n[]\n[delete_apps_con_lai]\n--\n" +  //
                                adb + "[" + tmp + "/adb/apps.txt]\n[]\n[delete_apps_con_lai]\n--\n" +      //
                                adb + "[" + tmp + "/app_con_lai.txt]\n[]\n[delete_google_apps]\n--\n");
    // The action gets the adb path, an empty argument and the action name.
    QCOMPARE(action.argsLog(), adb + "[]\n[googlePlayOff]\n--\n");
    // The remaining list was opened, and the keep list went once it was compared.
    QTRY_COMPARE(t.opener.argsLog(), "[" + t.tool + "/app_con_lai.txt]\n--\n");
    // The keep list is deleted once it has been compared.
    QVERIFY(!QFile::exists(t.tool + "/protected_apps.txt"));
  }

  void logLines_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("err");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QStringList>("lines");
    using S = AdbTools::LogStyle;
    // Trimmed drops blank lines and trims spaces and \r. Labelled prefixes STDOUT or STDERR and
    // drops blank lines. AsTheyCame keeps spaces and \r but drops empty lines. Error lines in
    // Trimmed and AsTheyCame get a warning prefix.
    QTest::newRow("trimmed out") << int(S::Trimmed) << false << " a \r\n\r\n b\n" << QStringList{"a", "b"};
    QTest::newRow("trimmed err") << int(S::Trimmed) << true << "x\r\n" << QStringList{"⚠️ x"};
    QTest::newRow("labelled out") << int(S::Labelled) << false << "Đã xóa a\r\n  \n" << QStringList{"STDOUT: Đã xóa a"};
    QTest::newRow("labelled err") << int(S::Labelled) << true << "no\nnot\n" << QStringList{"STDERR: no", "STDERR: not"};
    QTest::newRow("as they came") << int(S::AsTheyCame) << false << " 🟢 ok\r\n\n" << QStringList{" 🟢 ok\r"};
    QTest::newRow("as they came err") << int(S::AsTheyCame) << true << "bad \n" << QStringList{"⚠️ bad "};
  }
  void logLines() {
    QFETCH(int, style);
    QFETCH(bool, err);
    QFETCH(QString, piece);
    QFETCH(QStringList, lines);
    QCOMPARE(AdbTools::logLines(err ? ProcessChannel::Err : ProcessChannel::Out, piece, AdbTools::LogStyle(style)),
             lines);
  }

  void appSearchVerdicts_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("status");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("last");
    // Listed: apps.txt is written and a status line is printed, giving success. Exit 1 gives an
    // error and not done. A clean exit without apps.txt is done but still an error, so nothing is
    // opened.
    QTest::newRow("listed") << "echo x > \"$(dirname \"$0\")/apps.txt\"; echo 'status:true'" << true << true
                            << "✅ Hoàn tất ";
    QTest::newRow("exit 1") << "echo 'no device' >&2; exit 1" << false << false << "❌ Lỗi (exitCode: 1)";
    QTest::newRow("no apps.txt") << "echo ok" << false << true << "✅ Hoàn tất ";
  }
  void appSearchVerdicts() {
    QFETCH(QString, body);
    QFETCH(bool, status);
    QFETCH(bool, done);
    QFETCH(QString, last);
    Tools t;
    t.script("cmd_get_apps.sh", body);
    AdbAppsViewModel vm;
    const NotifyBack r = awaitFuture(vm.timAppConLai());
    QCOMPARE(r.status, status);
    // The message mirrors the status, and the data holds the same log list as the view model.
    QCOMPARE(r.message, QString(status ? "success" : "error"));
    QCOMPARE(vm.isDone, done);
    QCOMPARE(vm.logs.last(), last);
    QCOMPARE(r.data.toStringList(), vm.logs);
    QVERIFY(!vm.isLoading());
    // The opener runs only when the search succeeds.
    QTRY_COMPARE(t.opener.runs(), status ? 1 : 0);
  }

  void appSearchStartsNothingWhenTheKeepListCannotBeWritten() {
    Tools t;
    auto getApps = t.script("cmd_get_apps.sh", "");
    // A file where the tool folder should be: nothing can be written below it.
    QDir().mkpath(AppPaths::tempDir());
    // A plain file at the tool folder's path makes writing the keep list fail, so the search stops
    // before any script runs.
    writeFile(t.tool, "in the way");
    AdbAppsViewModel vm;
    const NotifyBack r = awaitFuture(vm.timAppConLai());
    QVERIFY(!r.status);
    QCOMPARE(r.message, QString("Protect File Error, Please try again ."));
    QCOMPARE(getApps.runs(), 0);
    QVERIFY(!vm.isLoading());
  }

  void remainingAppsKeepOrderAndRepeats() {
    Tools t;
    AdbAppsViewModel vm;
    // The keep list is written as lines with no trailing newline.
    const QString keep = vm.exportProtectedApps();
    QCOMPARE(keep, t.tool + "/protected_apps.txt");
    QCOMPARE(readFile(keep), QString("com.zing.zalo\ncom.facebook.katana"));
    // apps.txt contains a \r\n ending, a repeated package and one with a trailing space.
    writeFile(t.tool + "/apps.txt", "b.app\r\ncom.zing.zalo\na.app\nb.app\ncom.facebook.katana \n");
    QVERIFY(vm.compareAndExportRemainingApps(keep));
    // Kept packages are removed only on an exact match once \r is stripped. The entry with a
    // trailing space survives, b.app stays twice, and the order is kept.
    QCOMPARE(readFile(t.tool + "/app_con_lai.txt"), QString("b.app\na.app\nb.app\ncom.facebook.katana "));
    QVERIFY(!QFile::exists(keep));
    // Without a keep list nothing is written or opened.
    QFile::remove(t.tool + "/app_con_lai.txt");
    // The keep list was deleted by the first comparison, so this call returns false.
    QVERIFY(!vm.compareAndExportRemainingApps(keep));
    QVERIFY(!QFile::exists(t.tool + "/app_con_lai.txt"));
    // The opener ran once, from the first comparison only.
    QTRY_COMPARE(t.opener.runs(), 1);
  }

  void keepListAddsTheInstallationsOwnApps() {
    Tools t;
    // The setting's packages are split on commas and newlines and trimmed. They are appended after
    // the file's entries, and any already in the list are dropped.
    t.env.setInstallSettings({{"phone_tools_keep_apps", "vn.maker.one, vn.maker.two\ncom.zing.zalo"}});
    QCOMPARE(AdbTools::keepList(),
             (QStringList{"com.zing.zalo", "com.facebook.katana", "vn.maker.one", "vn.maker.two"}));
    PhoneTools::setAssetDir(QStringLiteral(POS_SOURCE_DIR) + "/assets/adb");
    // The bundled keep list gives 268 entries, and the setting adds two more that it lacks.
    QCOMPARE(AdbTools::keepList().size(), 268 + 2);
    QCOMPARE(AdbTools::keepList().first(), QString("vn.com.vng.zalopay"));
  }

  void deletionsReportTheirVerdicts() {
    Tools t;
    // Fails on the first run with exit 1 and "failed 1" on stderr, then succeeds.
    t.script("cmd_delete_apps.sh", "echo 'Đã xóa a'; echo 'Không xóa được b' >&2; echo status:true", 1);
    AdbAppsDeleteViewModel vm;
    QStringList logs = awaitFuture(vm.deleteAppsConLai());
    // The failed run logs only its stderr and the error verdict, and the flags stay false.
    QCOMPARE(logs, (QStringList{"STDERR: failed 1", "❌ Lỗi (exitCode: 1)"}));
    QVERIFY(!vm.remainingDeleted && !vm.isDeletingRemaining);
    logs = awaitFuture(vm.deleteAllApps());
    QCOMPARE(logs.last(), QString("✅ Hoàn tất xóa hết"));
    QVERIFY(logs.contains("STDOUT: Đã xóa a"));
    QVERIFY(logs.contains("STDERR: Không xóa được b"));
    // Deleting all sets allDeleted and leaves remainingDeleted false.
    QVERIFY(vm.allDeleted && !vm.isDeletingAll && !vm.remainingDeleted);
    // The third run deletes the remaining apps successfully and sets remainingDeleted.
    QCOMPARE(awaitFuture(vm.deleteAppsConLai()).last(), QString("✅ Hoàn tất "));
    QVERIFY(vm.remainingDeleted);
  }

  void googleDeletionResults() {
    Tools t;
    // Fails on the first run with exit 7 and no output.
    t.script("cmd_delete_apps.sh", "echo ok", 1, "exit 7");
    AdbAppsDeleteViewModel vm;
    NotifyBack r = awaitFuture(vm.deleteGoogleApps());
    QCOMPARE(r.message, QString("delete_failed"));
    // On failure, data carries the exit-code text.
    QCOMPARE(r.data.toString(), QString("BAT exit 7"));
    r = awaitFuture(vm.deleteGoogleApps());
    QVERIFY(r.status);
    QCOMPARE(r.message, QString("delete_success"));
    // A successful Google deletion leaves no logs.
    QVERIFY(vm.logs.isEmpty());
    // With the script gone from both the asset and tool folders, the next run fails with an error
    // naming it.
    QFile::remove(t.assets + "/cmd_delete_apps.sh");
    QFile::remove(t.tool + "/cmd_delete_apps.sh");
    r = awaitFuture(vm.deleteGoogleApps());
    QVERIFY(!r.status);
    QVERIFY(r.data.toString().contains("cmd_delete_apps.sh"));
  }

  void actionRetriesWithPausesBeforeAttemptsTwoToFive_data() {
    QTest::addColumn<int>("failTimes");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<QString>("last");
    // Three failures mean four runs and three pauses. A script that always fails stops at five
    // runs with four pauses.
    QTest::newRow("three failures") << 3 << 4 << 3 << "✅ Thành công!";
    QTest::newRow("always failing") << 9 << 5 << 4 << "❌ Lỗi (exitCode: 1)";
  }
  void actionRetriesWithPausesBeforeAttemptsTwoToFive() {
    QFETCH(int, failTimes);
    QFETCH(int, runs);
    QFETCH(int, pauses);
    QFETCH(QString, last);
    Tools t;
    auto reader = t.script("cmd_read_info.sh", "echo '{\"Brand\":\"samsung\"}'");
    auto action = t.script("cmd_list_action.sh", "echo '🟢 done'; echo status:true", failTimes,
                           "echo status:false; exit 1");
    AdbBlockUpdateViewModel vm;
    const QStringList logs = awaitFuture(vm.adbAction("reboot"));
    // The device info is read once, before any action attempt.
    QCOMPARE(reader.runs(), 1);  // the full reading comes first
    QCOMPARE(action.runs(), runs);
    // Each pause is 3000 ms, and one comes before each attempt from the second on.
    QCOMPARE(t.env.waits(), QList<int>(pauses, 3000));
    // There is one error line per failed attempt, up to five.
    QCOMPARE(logs.count("❌ Lỗi (exitCode: 1)"), qMin(failTimes, 5));
    QCOMPARE(logs.first(), QString("🔄 running 1..."));
    QCOMPARE(logs.last(), last);
    QVERIFY(!vm.isLoading());
  }

  void toolFolderCopiesAreReplacedOnlyWhenTheyDiffer() {
    Tools t;
    t.script("cmd_get_apps.sh", "echo new");
    QString error;
    QDir().mkpath(t.tool);
    // Copies the named script from the assets into the tool folder and returns the copy's path.
    const QString copy = AdbTools::prepareAdbFolder(AdbTools::appsFiles(), "cmd_get_apps.sh", &error);
    QCOMPARE(copy, t.tool + "/cmd_get_apps.sh");
    QCOMPARE(readFile(copy), readFile(t.assets + "/cmd_get_apps.sh"));
    // An identical copy is left alone (same inode, same time); a stale one is replaced.
    const QDateTime before = QFileInfo(copy).lastModified();
    QTest::qWait(20);
    // Installing over an identical copy leaves its modification time unchanged. The 20 ms wait
    // makes a rewrite detectable.
    QVERIFY(PhoneTools::installAsset("cmd_get_apps.sh", t.tool, &error));
    QCOMPARE(QFileInfo(copy).lastModified(), before);
    writeFile(copy, "stale");
    // A copy with different content is replaced.
    QVERIFY(PhoneTools::installAsset("cmd_get_apps.sh", t.tool, &error));
    QCOMPARE(readFile(copy), readFile(t.assets + "/cmd_get_apps.sh"));
    // A missing asset returns false, and the error names it.
    QVERIFY(!PhoneTools::installAsset("nope.sh", t.tool, &error));
    QVERIFY(error.contains("nope.sh"));
  }
};

POS_TEST(AndroidToolsTest)
#include "android_tools_test.moc"
