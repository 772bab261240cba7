#include <QFile>
#include <QTest>

#include "config/async.h"
#include "modules/adbs/viewmodels/adb_apps_view_model.h"
#include "modules/adbs/viewmodels/adb_view_model.h"
#include "modules/mobiles/services/phone_tools.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using namespace adbs;

class AdbScreenModelsTest : public QObject {
  Q_OBJECT

 private:
  static QString dir(const TestEnv& env) { return env.path("legacy/assets/adb"); }

 private Q_SLOTS:
  void deviceListing_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("connected");
    QTest::newRow("heading only") << "List of devices attached\n\n" << "Không có thiết bị nào kết nối." << false;
    QTest::newRow("unauthorized") << "List of devices attached\nR58M  unauthorized\n"
                                  << "Có thiết bị nhưng cần xác nhận CHO PHÉP:\nR58M" << false;
    // CRLF endings and tab separators are read like plain lines, and each connected serial is
    // listed on its own line after the heading.
    QTest::newRow("two devices, CRLF") << "List of devices attached\r\nA1\tdevice\r\nB2\tdevice\r\n"
                                       << "Thành công kết nối:\nA1\nB2" << true;
    // One device line makes the result connected even after an unauthorized line. Unauthorized
    // serials are reported only when nothing is connected.
    QTest::newRow("connected wins") << "List\nW unauthorized\nC device\n" << "Thành công kết nối:\nC" << true;
    // Offline lines and lines with a single field count as no device.
    QTest::newRow("offline and one field") << "List\nX offline\nlonely\n" << "Không có thiết bị nào kết nối." << false;
    QTest::newRow("empty") << "" << "Không có thiết bị nào kết nối." << false;
  }
  void deviceListing() {
    QFETCH(QString, output);
    QFETCH(QString, text);
    QFETCH(bool, connected);
    TestEnv env;
    // Newlines, carriage returns and tabs are written as printf escapes, so the script prints the
    // row's exact characters. The argument log then shows adb ran only with "devices".
    StandInScript adb(dir(env), "adb", QString("printf '%1'").arg(QString(output).replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")));
    AdbViewModel vm;
    QCOMPARE(awaitFuture(vm.checkAdbConnected()), text);
    QCOMPARE(vm.model.isConnected, connected);
    QVERIFY(!vm.model.isLoading);
    QCOMPARE(adb.argsLog(), QString("[devices]\n--\n"));
  }

  void missingAdbRunsNothing() {
    TestEnv env;
    AdbViewModel vm;
    // Set beforehand to show that a missing adb leaves isConnected as it was.
    vm.model.isConnected = true;
    QCOMPARE(awaitFuture(vm.checkAdbConnected()), QString("Không tìm thấy adb tại: assets/adb/adb"));
    QVERIFY(vm.model.isConnected && !vm.model.isLoading);
  }

  void listingAndDeletionReadTheLastLine_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("listing");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("deletion");
    // Only the last non-blank line, trimmed, decides: status:true followed by an empty echo still
    // succeeds.
    QTest::newRow("status:true with blanks") << "echo 'a'; echo '  status:true  '; echo" << "Đã quét thành công!" << true
                                            << "Xóa ứng dụng thành công!";
    QTest::newRow("status:false") << "echo status:false" << "Không tìm thấy thiết bị hoặc ADB lỗi." << false
                                  << "Xóa ứng dụng thất bại!";
    // status:true followed by another line fails.
    QTest::newRow("true not last") << "echo status:true; echo more" << "Không tìm thấy thiết bị hoặc ADB lỗi." << false
                                   << "Xóa ứng dụng thất bại!";
    // On a non-zero exit, the trimmed error stream is appended to the error prefix, for both
    // listing and deletion.
    QTest::newRow("exit 1") << "echo ' no device ' >&2; exit 1" << "ADB lỗi: no device" << false << "ADB lỗi: no device";
  }
  void listingAndDeletionReadTheLastLine() {
    QFETCH(QString, body);
    QFETCH(QString, listing);
    QFETCH(bool, done);
    QFETCH(QString, deletion);
    TestEnv env;
    StandInScript get(dir(env), "get_apps.sh", body);
    // Both scripts share the body, so listing and deletion see the same output.
    StandInScript del(dir(env), "delete_apps.sh", body);
    AdbAppsViewModel apps;
    // Preset to true so that the failing rows show it being reset.
    apps.isDone = true;
    QCOMPARE(awaitFuture(apps.listInstalledApps()), listing);
    QCOMPARE(apps.isDone, done);
    QVERIFY(!apps.isLoading());
    AdbAppsDeleteViewModel deleter;
    QCOMPARE(awaitFuture(deleter.appsDelete()), deletion);
    QVERIFY(!deleter.isLoading());
  }

  void reviewOpensOnlyAnExistingList() {
    TestEnv env;
    StandInScript opener(env.path("bin"), "opener", "");
    PhoneTools::setOpener(opener.path());
    AdbAppsViewModel vm;
    // The list file does not exist yet, so an error comes back.
    QVERIFY(vm.reviewApps().startsWith("Lỗi khi mở file: "));
    StandInScript(dir(env), "apps_con_lai.txt", "");
    QCOMPARE(vm.reviewApps(), QString("Đã mở file apps_con_lai.txt"));
    // An opener that cannot be run is also reported as an error.
    PhoneTools::setOpener(env.path("no-opener"));
    QVERIFY(vm.reviewApps().startsWith("Lỗi khi mở file: "));
    // The opener receives the file's full path as its single argument. The check is polled because
    // the opener runs in the background.
    QTRY_COMPARE(opener.argsLog(), "[" + dir(env) + "/apps_con_lai.txt]\n--\n");
  }
};

POS_TEST(AdbScreenModelsTest)
#include "adb_screen_models_test.moc"
