#include <QDebug>
#include <QFile>
#include <QTest>

#include "config/async.h"
#include "modules/mobiles/services/phone_tools.h"
#include "modules/mobiles/viewmodels/read_info_viewmodel.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

using namespace mobiles;

namespace {

// Reads a recorded answer from the source tree; a missing file aborts the whole test run.
QByteArray fixture(const QString& name) {
  QFile file(QStringLiteral(POS_SOURCE_DIR "/tests/assets/adb/fixtures/read_info/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
  return file.readAll();
}

// `df /data` as toybox prints it, for a data partition of `kb` kB.
QByteArray toyboxDf(qint64 kb) {
  // Used is fixed at 1000 kB and Available is the rest; for 8 GB, kb = 8388608 gives Available
  // 8387608.
  return "Filesystem       1K-blocks    Used Available Use% Mounted on\n/dev/block/dm-2  " + QByteArray::number(kb) +
         "  1000  " + QByteArray::number(kb - 1000) + "   1% /data\n";
}

// The shipped read-info script, run by the reader against a stand-in adb that answers
// as one phone: `df /data` and `service call iphonesubinfo 1` from the given texts,
// everything else as a Samsung J7 on Android 6 (CR LF line ends, as such phones send).
class Phone {
 public:
  // write runs inside adb_'s initializer; env_ is declared first, so its folder already exists
  // then. Commands outside the case list get no output.
  Phone(const QByteArray& df, const QByteArray& parcel)
      : adb_(env_.path("bin"), "adb",
             QStringLiteral("case \"$*\" in\n"
                            "  get-state) echo device ;;\n"
                            "  'shell getprop ro.product.brand') printf 'samsung\\r\\n' ;;\n"
                            "  'shell getprop ro.product.model') printf 'SM-J710F\\r\\n' ;;\n"
                            "  'shell getprop ro.serialno') printf '4200b5e3c0a1\\r\\n' ;;\n"
                            "  'shell getprop ro.csc.country_code') printf 'Vietnam\\r\\n' ;;\n"
                            "  'shell cat /proc/meminfo') printf 'MemTotal:        1857284 kB\\r\\nMemFree:"
                            "          101680 kB\\r\\n' ;;\n"
                            "  'shell df /data') cat '%1' ;;\n"
                            "  'shell service call iphonesubinfo 1') cat '%2' ;;\n"
                            "  'shell dumpsys battery') printf 'Current Battery Service state:\\r\\n  health: 2\\r\\n' ;;\n"
                            "esac")
                 .arg(write("df.txt", df), write("parcel.txt", parcel))) {
    // Makes the reader use the script from the source tree rather than an installed copy.
    PhoneTools::setAssetDir(QStringLiteral(POS_SOURCE_DIR "/assets/adb"));
    // The script finds adb on the PATH, or where ADB says.
    qputenv("ADB", adb_.path().toLocal8Bit());
  }
  ~Phone() { qunsetenv("ADB"); }

  // A failed read prints the view model's log to explain the empty or non-object answer.
  Json read() {
    ReadInfoViewmodel vm;
    Json info = awaitFuture(vm.getDeviceInfo());
    if (!info.is_object() || info.empty()) qWarning().noquote() << vm.logs.join('\n');
    return info;
  }

 private:
  QString write(const QString& name, const QByteArray& text) {
    const QString path = env_.path(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return path;
  }
  TestEnv env_;
  StandInScript adb_;
};

// Returns "<absent>" for a missing key, so an expected empty string asserts that the key is
// present but empty.
QString field(const Json& info, const char* key) {
  return info.contains(key) ? QString::fromStdString(info[key].get<std::string>()) : QStringLiteral("<absent>");
}

}  // namespace

class ReadInfoScriptTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The timestamp changes on every run, so it is only checked to be non-empty and then erased
  // before the rest is compared as text.
  void wholeAnswerOfOnePhone() {
    Phone phone(fixture("df_android6_toolbox.txt"), fixture("parcel_android5_imei.txt"));
    Json info = phone.read();
    QVERIFY(!field(info, "timestamp").isEmpty());
    info.erase("timestamp");
    QCOMPARE(QString::fromStdString(info.dump()),
             QString(R"({"Brand":"samsung","ProductType":"SM-J710F","SerialNumber":"4200b5e3c0a1",)"
                     R"("RegionInfo":"Vietnam","RamRounded":"2 GB","RomRounded":"32 GB",)"
                     R"("InternationalMobileEquipmentIdentity":"358240051111110","ram":"1857284 kB",)"
                     R"("rom":"25794970","battery_health":"2","status":"ok"})"));
  }

  // Phones as they answer: the IMEI only when the parcel holds one, the storage in kB
  // whether df prints kB or a size with a unit, and rounded up to what the shop sells.
  void recordedPhones_data() {
    // An empty expected value means the reader reports the field with no value rather than leaving
    // it out.
    QTest::addColumn<QByteArray>("df");
    QTest::addColumn<QByteArray>("parcel");
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("rom");
    QTest::addColumn<QString>("romRounded");
    QTest::addColumn<QString>("romShown");
    QTest::newRow("Android 4.4, 8 GB, IMEI") << fixture("df_android4_toolbox.txt") << fixture("parcel_android5_imei.txt")
                                            << "358240051111110" << "6081741" << "8 GB" << "5.80 GB";
    QTest::newRow("Android 6, 32 GB, READ_PHONE_STATE refused")
        << fixture("df_android6_toolbox.txt") << fixture("parcel_refused_phone_state.txt") << "" << "25794970"
        << "32 GB" << "24.60 GB";
    QTest::newRow("Android 10, 32 GB, identifiers refused")
        << fixture("df_android10_toybox.txt") << fixture("parcel_refused_identifiers.txt") << "" << "24489776"
        << "32 GB" << "23.36 GB";
    QTest::newRow("Android 14, 128 GB, dual SIM")
        << fixture("df_android14_toybox.txt") << fixture("parcel_dual_sim.txt") << "861234567890123" << "110884832"
        << "128 GB" << "105.75 GB";
    QTest::newRow("tablet, busybox df, no IMEI") << fixture("df_busybox_wrapped.txt")
                                                 << fixture("parcel_tablet_no_imei.txt") << "" << "55574528" << "64 GB"
                                                 << "53.00 GB";
    // With no df output and no phone service, all four fields come back empty but present.
    QTest::newRow("df refused, service missing") << QByteArray() << QByteArray("service: Service iphonesubinfo does not exist\n")
                                                 << "" << "" << "" << "";
  }
  void recordedPhones() {
    QFETCH(QByteArray, df);
    QFETCH(QByteArray, parcel);
    QFETCH(QString, imei);
    QFETCH(QString, rom);
    QFETCH(QString, romRounded);
    QFETCH(QString, romShown);
    Phone phone(df, parcel);
    const Json info = phone.read();
    QCOMPARE(field(info, "InternationalMobileEquipmentIdentity"), imei);
    QCOMPARE(field(info, "rom"), rom);
    QCOMPARE(field(info, "RomRounded"), romRounded);
    // The shown size is kB divided by 1048576 with two decimals: 25794970 kB gives 24.60 GB.
    QCOMPARE(field(ReadInfoViewmodel::formatDeviceInfo(info), "rom"), romShown);
  }

  // The smallest of 8, 16, 32, ... GB not below the partition; a size with a unit counts
  // as that many kB.
  void storageAroundPowersOfTwo_data() {
    QTest::addColumn<QByteArray>("df");
    QTest::addColumn<QString>("romRounded");
    // Anything above zero rounds up to at least 8 GB.
    QTest::newRow("1 kB") << toyboxDf(1) << "8 GB";
    // 8 << 20 kB is exactly 8388608 kB, which is 8 GB, and stays there; one kB more goes to 16 GB.
    QTest::newRow("8 GB exactly") << toyboxDf(8LL << 20) << "8 GB";
    QTest::newRow("8 GB and 1 kB") << toyboxDf((8LL << 20) + 1) << "16 GB";
    QTest::newRow("32 GB exactly") << toyboxDf(32LL << 20) << "32 GB";
    QTest::newRow("32 GB and 1 kB") << toyboxDf((32LL << 20) + 1) << "64 GB";
    QTest::newRow("1024 GB exactly") << toyboxDf(1024LL << 20) << "1024 GB";
    QTest::newRow("1024 GB and 1 kB") << toyboxDf((1024LL << 20) + 1) << "2048 GB";
    // 812.5M with CR LF line ends still rounds to the smallest size.
    QTest::newRow("toolbox megabytes")
        << QByteArray("Filesystem               Size     Used     Free   Blksize\r\n"
                      "/data                  812.5M   101.0M   711.5M   4096\r\n")
        << "8 GB";
    // A size already at a power of two keeps it.
    QTest::newRow("toolbox 16.0G") << QByteArray("Filesystem               Size     Used     Free   Blksize\r\n"
                                                 "/data                   16.0G     9.1G     6.9G   4096\r\n")
                                   << "16 GB";
  }
  void storageAroundPowersOfTwo() {
    QFETCH(QByteArray, df);
    QFETCH(QString, romRounded);
    // Only storage is checked, so any parcel will do; the no-IMEI one is reused.
    Phone phone(df, fixture("parcel_tablet_no_imei.txt"));
    QCOMPARE(field(phone.read(), "RomRounded"), romRounded);
  }
};

POS_TEST(ReadInfoScriptTest)
#include "read_info_script_test.moc"
