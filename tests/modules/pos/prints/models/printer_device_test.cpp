/*
 * Tests PrinterDevice and its JSON form, PrinterStorage, which keeps one printer under each
 * preference key, and getPrinters, which lists USB printer queues from whichever PrinterBackend is
 * installed. The JSON tests check that any stored text which does not describe a whole printer
 * loads as no printer, that any number is accepted and that dpi is truncated. The listing tests
 * use a fake backend that describes each queue's port, paper size and dpi, or a failure for that
 * queue.
 */
#include <QTest>

#include "config/preferences.h"
#include "modules/pos/prints/models/printer_device.h"
#include "modules/pos/prints/services/printer_backend.h"
#include "support/fake_printer_backend.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The printer record, its two preference slots and the USB printer list.
class PrinterDeviceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void savedPrinterLoadsBackEqual() {
    TestEnv env;
    // A fractional width checks that doubles survive the round trip.
    const PrinterDevice device{QStringLiteral("Máy tem"), QStringLiteral("usb"), QStringLiteral("usb://Zebra/ZD220"), 50.5, 30, 203};
    QVERIFY(PrinterStorage::save(PrinterStorage::kProductLabel, device));
    QCOMPARE(*PrinterStorage::load(PrinterStorage::kProductLabel), device);
    // Nothing was saved under kSale, so that slot loads as no printer.
    QVERIFY(!PrinterStorage::load(PrinterStorage::kSale));
    const Json json = JsonUtil::parse(Preferences::instance().text(PrinterStorage::kProductLabel));
    // The stored text is an object with exactly six keys, one for each field.
    QCOMPARE(json.size(), std::size_t(6));
  }

  // Each stored text is empty, is not a JSON object, lacks a field, has a field of the wrong JSON
  // type, or has a dpi beyond the int range; all must load as no printer rather than fail.
  void storedTextThatIsNoPrinterReadsAsNone_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << "";
    QTest::newRow("empty object") << "{}";
    QTest::newRow("not json") << "not json";
    QTest::newRow("array") << "[1]";
    QTest::newRow("missing dpi") << R"({"name":"a","type":"usb","address":"USB001","paperWidth":1,"paperHeight":1})";
    QTest::newRow("dpi as text") << R"({"name":"a","type":"usb","address":"USB001","paperWidth":1,"paperHeight":1,"dpi":"300"})";
    QTest::newRow("name as number") << R"({"name":1,"type":"usb","address":"USB001","paperWidth":1,"paperHeight":1,"dpi":300})";
    QTest::newRow("width null") << R"({"name":"a","type":"usb","address":"USB001","paperWidth":null,"paperHeight":1,"dpi":300})";
    QTest::newRow("dpi too large") << R"({"name":"a","type":"usb","address":"USB001","paperWidth":1,"paperHeight":1,"dpi":1e12})";
  }
  void storedTextThatIsNoPrinterReadsAsNone() {
    QFETCH(QString, stored);
    TestEnv env;
    Preferences::instance().setValue(PrinterStorage::kProductLabel, stored);
    QVERIFY(!PrinterStorage::load(PrinterStorage::kProductLabel));
  }

  void anyNumberIsAcceptedAndTheDpiCut() {
    // Needs no TestEnv, because fromJson touches no preferences.
    const auto d = PrinterDevice::fromJson(Json::parse(
        R"({"name":"a","type":"usb","address":"USB001","paperWidth":100,"paperHeight":150.5,"dpi":300.9})"));
    QVERIFY(d);
    QCOMPARE(d->paperWidth, 100.0);
    QCOMPARE(d->paperHeight, 150.5);
    // 300.9 becomes 300: the dpi is cut, not rounded.
    QCOMPARE(d->dpi, 300);
    // A negative dpi passes unchecked.
    QCOMPARE(PrinterDevice::fromJson(Json::parse(R"({"name":"a","type":"usb","address":"x","paperWidth":1,"paperHeight":1,"dpi":-4})"))->dpi, -4);
  }

  // The printer's identity is its type plus address; the name and paper size are ignored.
  void samePrinterByTypeAndAddress() {
    const PrinterDevice a{"A", "usb", "USB001", 0, 0, 0};
    QVERIFY(a.isSamePrinter({"renamed", "usb", "USB001", 80, 40, 203}));
    QVERIFY(!a.isSamePrinter({"A", "usb", "USB002", 0, 0, 0}));
    QVERIFY(!a.isSamePrinter({"A", "bluetooth", "USB001", 0, 0, 0}));
  }

  void listsUsbQueuesWithTheirPaper() {
    TestEnv env;
    // Plain literals: the tool that reads this file takes "//" in a raw string for a comment.
    auto backend = FakePrinterBackend::install(
        "[{\"name\": \"Zebra\", \"port\": \"usb://Zebra/ZD220?serial=1\", \"width\": 50, \"height\": 30, \"dpi\": 203},"
        " {\"name\": \"Office\", \"port\": \"ipp://192.0.2.7/ipp/print\", \"width\": 210, \"height\": 297, \"dpi\": 600},"
        " {\"name\": \"Old\", \"port\": \"LPT1:\", \"width\": 210, \"height\": 297, \"dpi\": 300},"
        " {\"name\": \"Upper\", \"port\": \"USB001\", \"width\": 0, \"height\": 300, \"dpi\": 0},"
        " {\"name\": \"Broken\", \"port\": \"usb002\", \"fail\": \"Cannot get DEVMODE: Broken\"},"
        " {\"name\": \"Lower\", \"port\": \"usb002\", \"width\": 80, \"height\": 40, \"dpi\": 300}]");
    // The failing queue is logged at debug level and skipped, and the listing carries on.
    QTest::ignoreMessage(QtDebugMsg, "Cannot read config of Broken: Cannot get DEVMODE: Broken");
    const QList<PrinterDevice> printers = getPrinters();
    QStringList names;
    for (const auto& p : printers) names << p.name;
    // Office (ipp) and Old (LPT1) are dropped, while upper- and lower-case usb ports are both
    // kept, in backend order.
    QCOMPARE(names, QStringList({"Zebra", "Upper", "Lower"}));
    QCOMPARE(printers[0], (PrinterDevice{"Zebra", "usb", "usb://Zebra/ZD220?serial=1", 50, 30, 203}));
    // A paper with one side 0 is no paper at all.
    QCOMPARE(printers[1].paperWidth, 0.0);
    QCOMPARE(printers[1].paperHeight, 0.0);
  }

  void noBackendListsNothing() {
    TestEnv env;
    // With no backend installed, the list is empty rather than an error.
    PrinterBackend::setCurrent(nullptr);
    QVERIFY(getPrinters().isEmpty());
  }
};

POS_TEST(PrinterDeviceTest)
#include "printer_device_test.moc"
