/*
 * Tests the three device readers against shell scripts written into a temporary TestEnv: the
 * read-info reader, which runs a copied script and parses its JSON; the fastboot reader with its
 * factory-reset and recovery commands; and the per-key ideviceinfo reader. Each test points
 * PhoneTools at a script built by the helpers below and awaits the reader's future. It then checks
 * the result, the script's run count and argument log, the pauses TestEnv recorded, and the
 * reader's log lines. The PhoneTools paths and time limits are set through static calls, so each
 * test sets the ones it relies on before awaiting a read.
 */
#include <QTest>

#include "config/async.h"
#include "modules/mobiles/services/phone_tools.h"
#include "modules/mobiles/viewmodels/convert_product_type.h"
#include "modules/mobiles/viewmodels/fastboot_viewmodel.h"
#include "modules/mobiles/viewmodels/iphone_viewmodel.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using namespace mobiles;

// Each private slot is one Qt Test case, and a slot ending in _data supplies the rows for the case
// of the same name.
class DeviceReadersTest : public QObject {
  Q_OBJECT

 private:
  // The read-info script that the reader copies, in the test's asset folder.
  static StandInScript readInfo(TestEnv& env, const QString& body, int failTimes = 0) {
    // The asset folder is set first and the script is then written into it, so the reader finds it
    // there. failTimes is the number of leading runs that fail; the first test shows them ending
    // with exit code 1.
    PhoneTools::setAssetDir(env.path("assets"));
    return StandInScript(env.path("assets"), "cmd_read_info.sh", body, failTimes);
  }

  // The fastboot the reader starts: `devices` runs `devices` (one phone listed unless told
  // otherwise), every other command runs `body`. "$RUN" counts the `devices` runs too.
  static StandInScript fastboot(TestEnv& env, const QString& body,
                                const QString& devices = QStringLiteral("printf 'ZY22\\tfastboot\\n'")) {
    // The `devices` snippet is pasted inline, so an `exit` or `exec` inside it ends the script
    // before the trailing `exit 0`; the "fails" and "hangs" rows below rely on this.
    StandInScript fb(env.path("bin"), "fastboot",
                     "if [ \"$1\" = devices ]; then " + devices + "; exit 0; fi\n" + body);
    // PhoneTools is pointed at the new script here, so callers only keep the returned object for
    // its run count and argument log.
    PhoneTools::setFastboot(fb.path());
    return fb;
  }

  // The log line expected when no phone is found in fastboot mode; several cases count or compare
  // against it.
  static const inline QString kNoPhone = QStringLiteral("❌ Không tìm thấy thiết bị ở chế độ Fastboot.");
  // A body that prints the fastboot waiting message to stderr and then sleeps for a minute, so
  // only a time limit can end the run.
  static const inline QString kWaiting = QStringLiteral("echo '< waiting for any device >' >&2; exec sleep 60");

 private Q_SLOTS:
  // Two failing runs and then a success give three runs. The object comes back with keys in
  // printed order: Alpha would sort first, but it stays last.
  void readInfoRetriesUntilAnObjectAndPausesAfterEachFailure() {
    TestEnv env;
    auto script = readInfo(env, "printf '{\"Brand\":\"xiaomi\",\"ram\":\"1 kB\",\"Alpha\":1}\\n'", 2);
    ReadInfoViewmodel vm;
    const Json info = awaitFuture(vm.getDeviceInfo());
    QCOMPARE(script.runs(), 3);
    QCOMPARE(QString::fromStdString(info.dump()), QString(R"({"Brand":"xiaomi","ram":"1 kB","Alpha":1})"));
    // A pause follows each failure only. Two failures give two 3000 ms waits, and there is none
    // after the successful run.
    QCOMPARE(env.waits(), (QList<int>{3000, 3000}));
    QVERIFY(!vm.isLoading());
    QCOMPARE(vm.logs.first(), QString("🔹 Bắt đầu đọc thông tin thiết bị..."));
    QVERIFY(vm.logs.contains("🔄 Chạy batch lần 1..."));
    QVERIFY(vm.logs.contains("⚠️ Error:"));
    QVERIFY(vm.logs.contains("failed 2"));
    QCOMPARE(vm.logs.count("❌ Batch lỗi (exitCode: 1)"), 2);
    QCOMPARE(vm.logs.last(), QString("✅ Batch chạy thành công"));
    // The script is run from a fresh private copy, never from the asset folder.
    QVERIFY(script.argsLog().isEmpty() || !script.argsLog().contains(env.path("assets")));
  }

  // Each row fails in a different way: a nonzero exit, a JSON array, text that is not JSON, and an
  // exit 0 with no output. Each row's own log line must appear once per attempt.
  void readInfoGivesUpAfterFiveAttemptsAndStillPauses_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("exit 1") << "exit 1" << "❌ Batch lỗi (exitCode: 1)";
    QTest::newRow("array") << "echo '[1,2]'" << "⚠️ Lỗi parse JSON: not a JSON object (array)";
    QTest::newRow("not json") << "echo 'adb: no devices'" << "📥 Output:";
    QTest::newRow("nothing printed") << "exit 0" << "✅ Batch chạy thành công";
  }
  // After five failed attempts the result is an empty Json. Unlike the success case, the last
  // attempt is also followed by a pause, so there are five pauses.
  void readInfoGivesUpAfterFiveAttemptsAndStillPauses() {
    QFETCH(QString, body);
    QFETCH(QString, logLine);
    TestEnv env;
    auto script = readInfo(env, body);
    ReadInfoViewmodel vm;
    QVERIFY(awaitFuture(vm.getDeviceInfo()).empty());
    QCOMPARE(script.runs(), 5);
    QCOMPARE(env.waits(), QList<int>(5, 3000));
    QCOMPARE(vm.logs.count(logLine), 5);
  }

  // An output holding the lone byte \351 is invalid UTF-8. That case and a missing script both end
  // the read as an exception: one run at most, no pause, and an exception line. The exception text
  // names the missing script.
  void readInfoStopsAtOnceOnInvalidUtf8OrAMissingScript() {
    TestEnv env;
    auto script = readInfo(env, "printf '{\"Brand\":\"caf\\351\"}'");
    ReadInfoViewmodel vm;
    QVERIFY(awaitFuture(vm.getDeviceInfo()).empty());
    QCOMPARE(script.runs(), 1);
    QVERIFY(env.waits().isEmpty());
    QVERIFY(vm.logs.last().startsWith("⚠️ Lỗi ngoại lệ: "));
    QVERIFY(!vm.isLoading());

    PhoneTools::setAssetDir(env.path("nowhere"));
    QVERIFY(awaitFuture(vm.getDeviceInfo()).empty());
    QVERIFY(vm.logs.last().startsWith("⚠️ Lỗi ngoại lệ: "));
    QVERIFY(vm.logs.last().contains("cmd_read_info.sh"));
  }

  // ram 3809776 kB / 1024 / 1024 ≈ 3.633, shown as "3.63 GB". The numeric rom 5842132 / 1048576 ≈
  // 5.57 gives "5.57 GB". status and timestamp are dropped, "=" becomes "Unknown", ProductType
  // goes through the product table, and "N/A" and empty strings are kept.
  void formatDeviceInfo() {
    const Json raw = Json::parse(R"({"status":"ok","ram":"3809776 kB","Brand":"OPPO","rom":5842132,
      "timestamp":"x","battery_health":"=","ProductType":"iPhone14,5","RamRounded":"N/A","other":"","b2":""})");
    Json in = raw;
    in["battery_health2"] = "";
    const Json shown = ReadInfoViewmodel::formatDeviceInfo(raw);
    QCOMPARE(QString::fromStdString(shown.dump()),
             QString(R"({"ram":"3.63 GB","Brand":"OPPO","rom":"5.57 GB","battery_health":"Unknown",)"
                     R"("ProductType":"iPhone 13","RamRounded":"N/A","other":"","b2":""})"));
    // Formats an object with a single key and reads that key back as a string.
    const auto one = [](const char* key, const Json& value) {
      return QString::fromStdString(ReadInfoViewmodel::formatDeviceInfo(Json{{key, value}})[key].get<std::string>());
    };
    QCOMPARE(one("ram", "N/A"), QString("N/A"));
    // A kB count too large to convert is returned exactly as given.
    QCOMPARE(one("ram", "99999999999999999999999 kB"), QString("99999999999999999999999 kB"));
    QCOMPARE(one("battery_health", ""), QString("Unknown"));
    QCOMPARE(one("battery_health", "Good"), QString("Good"));
  }

  // The table holds 143 entries. Lookup is an exact, case-sensitive match, so a lower-cased key,
  // or a key not in the table, is returned unchanged.
  void productTypeTable() {
    QCOMPARE(productTypeTableSize(), 143);
    QCOMPARE(convertProductType("iPhone14,5"), QString("iPhone 13"));
    QCOMPARE(convertProductType("iphone14,5"), QString("iphone14,5"));
    QCOMPARE(convertProductType("iPhone17,4"), QString("iPhone 16 Pro Max"));
    QCOMPARE(convertProductType("Reloaded"), QString("POCO M2"));
    QCOMPARE(convertProductType("RMX3511"), QString("C35"));
    QCOMPARE(convertProductType("SHARK KTUS-A0"), QString("Black Shark 5"));
    QCOMPARE(convertProductType("unknown"), QString("unknown"));
  }

  // Only lines starting with "(bootloader) " followed by key: value count. The key ends at the
  // first colon and the value is trimmed. A repeated key takes the later value but keeps its first
  // position. Lines ending in \r\n parse too, and an empty value is kept.
  void parseFastbootOutput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("simple") << "(bootloader) product: sdm845\n" << R"({"product":"sdm845"})";
    QTest::newRow("partition") << "(bootloader) partition-size:userdata: 0x1000 \n"
                               << R"({"partition-size":"userdata: 0x1000"})";
    QTest::newRow("repeat keeps place") << "(bootloader) a: 1\r\n(bootloader) b: 2\n(bootloader) a: 3"
                                        << R"({"a":"3","b":"2"})";
    QTest::newRow("other lines") << "Finished. Total time: 0.1s\nproduct: x\n(bootloader)no-blank: 1" << "{}";
    QTest::newRow("empty value") << "(bootloader) serialno:" << R"({"serialno":""})";
  }
  void parseFastbootOutput() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FastbootViewmodel::parseFastbootOutput(text).dump()), expected);
  }

  // Every read exits 0 with a bare "(bootloader)" and no pair. That gives three attempts with a
  // 2000 ms pause only between them, after a single `devices` look.
  void fastbootRetriesWithPausesOnlyBetweenAttempts() {
    TestEnv env;
    // Exit 0 with "(bootloader)" but no pair: no verdict line, tried again.
    auto fb = fastboot(env, "echo '(bootloader)' >&2; exit 0");
    FastbootViewmodel vm;
    QVERIFY(awaitFuture(vm.getDeviceInfo()).empty());
    QCOMPARE(env.waits(), (QList<int>{2000, 2000}));
    // One look for the phone, then the three reads.
    QCOMPARE(fb.argsLog(), "[devices]\n--\n" + QString("[getvar]\n[all]\n--\n").repeated(3));
    // No no-phone line appears, because `devices` listed the phone. Each attempt logs its numbered
    // line, the data-received line and the raw output.
    QCOMPARE(vm.logs, (QStringList{"🔹 Bắt đầu đọc thông tin thiết bị...", "🔄 Đang kiểm tra thiết bị (Lần 1)...",
                                   "📥 Dữ liệu nhận được:", "(bootloader)", "🔄 Đang kiểm tra thiết bị (Lần 2)...",
                                   "📥 Dữ liệu nhận được:", "(bootloader)", "🔄 Đang kiểm tra thiết bị (Lần 3)...",
                                   "📥 Dữ liệu nhận được:", "(bootloader)"}));
  }

  // The first read exits 1 with the waiting message and is logged as no phone. After one 2000 ms
  // pause, run 3 prints the pair on stderr, and the reader parses it.
  void fastbootReadsOnTheSecondAttempt() {
    TestEnv env;
    // Run 1 is `devices`, run 2 the first read.
    fastboot(env, "if [ $RUN -le 2 ]; then echo '< waiting for any device >'; exit 1; fi\n"
                  "echo '(bootloader) product: x' >&2; echo 'OKAY' >&2");
    FastbootViewmodel vm;
    const Json vars = awaitFuture(vm.getDeviceInfo());
    QCOMPARE(QString::fromStdString(vars.dump()), QString(R"({"product":"x"})"));
    QCOMPARE(env.waits(), QList<int>{2000});
    QVERIFY(vm.logs.contains(kNoPhone));
    QCOMPARE(vm.logs.last(), QString("✅ Đã phân tích dữ liệu thành công"));
  }

  // factoryReset and rebootRecovery append to vm.logs and return the whole list, so "earlier"
  // stays at the front. Each command first does its own `devices` look. Here run 2, the first
  // wipe, exits 2 with no output and is reported as an unknown error; run 4 prints "done".
  void fastbootCommandsAppendToTheLog() {
    TestEnv env;
    // Runs 1 and 3 are `devices`: the first wipe fails, the second is done.
    auto fb = fastboot(env, "if [ $RUN -le 2 ]; then exit 2; fi; echo done");
    FastbootViewmodel vm;
    vm.logs = {"earlier"};
    QStringList logs = awaitFuture(vm.factoryReset());
    QCOMPARE(logs, (QStringList{"earlier", "⚠️ Đang tiến hành Factory Reset...", "❌ Lỗi: Lỗi không xác định"}));
    logs = awaitFuture(vm.factoryReset());
    // mid(3) skips "earlier" and the first reset's two lines.
    QCOMPARE(logs.mid(3), (QStringList{"⚠️ Đang tiến hành Factory Reset...", "done", "✅ Factory Reset thành công!"}));
    logs = awaitFuture(vm.rebootRecovery());
    QCOMPARE(logs.last(), QString("✅ Đang khởi động vào Recovery thành công!"));
    QVERIFY(fb.argsLog().endsWith("[devices]\n--\n[reboot]\n[recovery]\n--\n"));
    // With fastboot missing, each command ends with an exception line. getDeviceInfo returns empty
    // and logs a system error, and loading is cleared either way.
    PhoneTools::setFastboot(env.path("missing"));
    QVERIFY(awaitFuture(vm.rebootRecovery()).last().startsWith("⚠️ Lỗi ngoại lệ: "));
    QVERIFY(awaitFuture(vm.factoryReset()).last().startsWith("⚠️ Lỗi ngoại lệ: "));
    QVERIFY(awaitFuture(vm.getDeviceInfo()).empty());
    QVERIFY(vm.logs.last().startsWith("⚠️ Lỗi hệ thống: "));
    QVERIFY(!vm.isLoading());
  }

  // Without a phone in bootloader mode every command but `devices` waits for one without
  // end. The tools look with `devices` three times, two seconds apart, as the reading
  // tries: a phone still coming up is listed a moment later and is read; without one they
  // say so within seconds and no other command runs. A `devices` that hangs would hang
  // again: stopped at the quick limit, it is the only look.
  void fastbootLooksForThePhoneThreeTimes_data() {
    QTest::addColumn<QString>("devices");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("looks");  // the `devices` runs of one tool
    // ":" is the shell no-op, so this row lists nothing and exits 0.
    QTest::newRow("lists nothing") << ":" << false << 3;
    QTest::newRow("fails") << "echo 'ERROR: usb' >&2; exit 1" << false << 3;
    QTest::newRow("hangs") << "exec sleep 60" << false << 1;
    // While $RUN is below 2 nothing is listed; from the second look on, the phone is.
    QTest::newRow("listed from its second look") << "[ $RUN -lt 2 ] || printf 'ZY22\\tfastboot\\n'" << true << 2;
  }
  // The read, the recovery and the reset each look for the phone themselves. For looks = 3 that is
  // 9 `devices` runs and 3 × 2 = 6 pauses in all; for the hanging row, 3 runs and no pause.
  void fastbootLooksForThePhoneThreeTimes() {
    QFETCH(QString, devices);
    QFETCH(bool, found);
    QFETCH(int, looks);
    TestEnv env;
    auto fb = fastboot(env, "echo '(bootloader) product: x' >&2", devices);
    // Both limits are short, so the hanging `devices` row is cut off quickly.
    PhoneTools::setFastbootTimeLimitMs(300);
    PhoneTools::setFastbootLongTimeLimitMs(300);  // a fault then fails instead of hanging
    FastbootViewmodel vm;
    const Json vars = awaitFuture(vm.getDeviceInfo());
    QVERIFY(!vm.isLoading());
    if (found) {
      QCOMPARE(QString::fromStdString(vars.dump()), QString(R"({"product":"x"})"));
      QCOMPARE(env.waits(), QList<int>{2000});
      QCOMPARE(fb.argsLog(), QString("[devices]\n--\n[devices]\n--\n[getvar]\n[all]\n--\n"));
      // The first look logs nothing; only looks from the second on log a numbered line, ahead of
      // the first read attempt.
      QCOMPARE(vm.logs.mid(0, 3), (QStringList{"🔹 Bắt đầu đọc thông tin thiết bị...",
                                               "🔄 Đang tìm thiết bị ở chế độ Fastboot (Lần 2)...",
                                               "🔄 Đang kiểm tra thiết bị (Lần 1)..."}));
      return;
    }
    QStringList looking;
    for (int n = 2; n <= looks; ++n) looking << QString("🔄 Đang tìm thiết bị ở chế độ Fastboot (Lần %1)...").arg(n);
    looking << kNoPhone;
    // For looks = 3: two look lines, the no-phone line and the tool's opening line make 4. The
    // recovery's lines therefore start at index 4 and the reset's at 8.
    const qsizetype lines = looking.size() + 1;  // each tool's own logs, after the tools before
    QVERIFY(vars.empty());
    QCOMPARE(vm.logs, QStringList{"🔹 Bắt đầu đọc thông tin thiết bị..."} + looking);
    QCOMPARE(awaitFuture(vm.rebootRecovery()).mid(lines), QStringList{"🔄 Đang khởi động vào Recovery..."} + looking);
    QVERIFY(!vm.isLoading());
    QCOMPARE(awaitFuture(vm.factoryReset()).mid(2 * lines),
             QStringList{"⚠️ Đang tiến hành Factory Reset..."} + looking);
    QVERIFY(!vm.isLoading());
    QCOMPARE(env.waits(), QList<int>(3 * (looks - 1), 2000));
    QCOMPARE(fb.argsLog(), QString("[devices]\n--\n").repeated(3 * looks));
  }

  // A slow phone's wipe outlasts the quick limit and is left to finish.
  void fastbootWipeOutlastsTheQuickLimit() {
    TestEnv env;
    // The wipe sleeps 1.5 s, three times the quick limit set below, and still reports success.
    fastboot(env, "sleep 1.5; echo 'Erasing userdata OKAY' >&2");
    PhoneTools::setFastbootTimeLimitMs(500);  // time enough for `devices` on a busy machine
    FastbootViewmodel vm;
    QCOMPARE(awaitFuture(vm.factoryReset()),
             (QStringList{"⚠️ Đang tiến hành Factory Reset...", "Erasing userdata OKAY", "✅ Factory Reset thành công!"}));
    QVERIFY(!vm.isLoading());
  }

  // A phone that is listed but stops answering (pulled off, or stuck): the read is
  // stopped at the quick limit and keeps its retries, the commands at the long limit.
  void fastbootRunsThatHangEndAtTheirLimits() {
    // Every run but `devices` hangs. The read makes 1 look and 3 attempts, each cut at 500 ms,
    // logging the waiting text and the no-phone line, with two pauses. Each command then makes 1
    // look and 1 run cut at 200 ms, for 8 runs in all.
    TestEnv env;
    auto fb = fastboot(env, kWaiting);
    PhoneTools::setFastbootTimeLimitMs(500);
    PhoneTools::setFastbootLongTimeLimitMs(200);
    FastbootViewmodel vm;
    QVERIFY(awaitFuture(vm.getDeviceInfo()).empty());
    QCOMPARE(fb.runs(), 4);
    QCOMPARE(env.waits(), (QList<int>{2000, 2000}));
    QCOMPARE(vm.logs.count("< waiting for any device >"), 3);
    QCOMPARE(vm.logs.count(kNoPhone), 3);
    QVERIFY(!vm.isLoading());

    // A command cut at its limit reports the captured stderr as its error text.
    QCOMPARE(awaitFuture(vm.rebootRecovery()).last(), QString("❌ Lỗi: < waiting for any device >"));
    QVERIFY(!vm.isLoading());
    const QStringList logs = awaitFuture(vm.factoryReset());
    QCOMPARE(logs.mid(logs.size() - 3), (QStringList{"⚠️ Đang tiến hành Factory Reset...", "< waiting for any device >",
                                                     "❌ Lỗi: < waiting for any device >"}));
    QVERIFY(!vm.isLoading());
    QCOMPARE(fb.runs(), 8);
  }

  // ideviceinfo is called once per key as `-k KEY`, in the order of IphoneViewmodel::keys(), which
  // gives 16 entries. Output is trimmed before the product table maps it. The exit code is
  // ignored, and an empty output stays an empty string.
  void iphoneReadsEveryKeyInOrder() {
    TestEnv env;
    StandInScript tool(env.path("bin"), "ideviceinfo",
                       "case \"$2\" in ProductType) echo ' iPhone15,4 ';; DeviceName) echo 'Lan'; exit 3;; "
                       "*) ;; esac");
    PhoneTools::setIdeviceinfo(tool.path());
    IphoneViewmodel vm;
    const Json info = awaitFuture(vm.getDeviceInfo());
    QStringList keys;
    for (auto it = info.begin(); it != info.end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys, IphoneViewmodel::keys());
    QCOMPARE(keys.size(), 16);
    QCOMPARE(info["ProductType"].get<std::string>(), std::string("iPhone 15"));
    QCOMPARE(info["DeviceName"].get<std::string>(), std::string("Lan"));  // exit code ignored
    QCOMPARE(info["SIMStatus"].get<std::string>(), std::string());
    QVERIFY(tool.argsLog().startsWith("[-k]\n[DeviceName]\n--\n[-k]\n[SerialNumber]\n"));
    QVERIFY(!vm.isLoading());
  }

  // An empty tool path yields a single "error" entry. A path that does not exist still yields all
  // 16 keys, each holding an "Error: " message.
  void iphoneWithoutItsTool() {
    TestEnv env;
    IphoneViewmodel vm;
    PhoneTools::setIdeviceinfo(QString());
    Json info = awaitFuture(vm.getDeviceInfo());
    QCOMPARE(info.size(), size_t(1));
    QVERIFY(info.contains("error"));
    PhoneTools::setIdeviceinfo(env.path("gone/ideviceinfo"));
    info = awaitFuture(vm.getDeviceInfo());
    QCOMPARE(info.size(), size_t(16));
    QVERIFY(QString::fromStdString(info["SerialNumber"].get<std::string>()).startsWith("Error: "));
  }
};

POS_TEST(DeviceReadersTest)
#include "device_readers_test.moc"
