/*
 * Writes the product-label sheet as a PDF and reads it back with Poppler, checks the refusals that
 * stop the sheet being written, tests the printer picker and the Bluetooth scan widget, and runs a
 * check against a CUPS scheduler when one answers. prepare seeds the sample templates, makes
 * sample 2 the default and stores a 100 x 150 mm label printer; labels builds n identical label
 * maps. Each refusal must throw LabelSheetError and leave no file at the sheet path.
 */
#include <poppler/qt6/poppler-qt6.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cups/cups.h>

#include "config/app_paths.h"
#include "config/translations.h"
#include "config/sql.h"
#include "modules/pos/prints/models/printer_device.h"
#include "modules/pos/prints/viewmodels/gen_print_template_viewmodel.h"
#include "modules/pos/prints/widgets/button_action_scan_bluetooth.h"
#include "modules/pos/prints/widgets/button_action_windows.h"
#include "modules/pos/prints/widgets/cups_printer_backend.h"
#include "modules/pos/prints/widgets/print_service_product_label.h"
#include "support/fake_printer_backend.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The label sheet as a written PDF, and the printer widgets of the template list.
class LabelSheetDocumentTest : public QObject {
  Q_OBJECT

  static QString sheetPath() { return AppPaths::appSupportDir() + "/print/product_label.pdf"; }
  // The samples, with sample 2 (35 x 18 mm) the default, and a 100 x 150 mm label printer.
  static void prepare() {
    GenPrintTemplateViewmodel::createSampleTemplates();
    // Overrides whatever default the samples set, so sample 2's 35 x 18 mm size is the label size.
    Sql::exec("UPDATE print_templates SET is_default = 1 WHERE id = 2");
    PrinterStorage::save(PrinterStorage::kProductLabel, {"Zebra", "usb", "usb://Zebra", 100, 150, 203});
  }
  static QList<QVariantMap> labels(int n) {
    QList<QVariantMap> list;
    for (int i = 0; i < n; ++i)
      list << QVariantMap{{"productName", "Ốp lưng điện thoại"}, {"variantName", "Đỏ"}, {"price", 1234567.6}, {"sku", "ABC_1"}};
    return list;
  }

 private Q_SLOTS:
  void sheetReadsBack() {
    TestEnv env;
    env.setSetting("currency", "VND");
    prepare();
    const QString path = PrintServiceProductLabel::createPrintPreview(labels(20), "product_label");
    QCOMPARE(path, sheetPath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(file.readAll());
    QVERIFY(doc);
    // 20 labels fill two pages; the first holds the 16 SKU occurrences counted below.
    QCOMPARE(doc->numPages(), 2);
    std::unique_ptr<Poppler::Page> page = doc->page(0);
    const QSizeF size = page->pageSizeF();
    // 100 mm is 100 * 72 / 25.4 = 283.46 pt and 150 mm is 425.20 pt; each side may differ by under
    // 1 pt.
    QVERIFY2(qAbs(size.width() - 100 * 72 / 25.4) < 1 && qAbs(size.height() - 150 * 72 / 25.4) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    // NFC makes the extracted Vietnamese letters compare with the composed literals below.
    const QString text = page->text(QRectF()).normalized(QString::NormalizationForm_C);
    QVERIFY2(text.contains(QStringLiteral("ỐP LƯNG ĐIỆN THOẠI")), qPrintable(text));
    // The price is whole, grouped by thousands and followed by the currency set in the
    // environment.
    QVERIFY(text.contains(QStringLiteral("1,234,568 VND")));
    QVERIFY(text.contains(QStringLiteral("ABC_1")));
    QCOMPARE(text.count(QStringLiteral("ABC_1")), 16);
  }

  void refusalsWriteNothing_data() {
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<bool>("withPrinter");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    // The rows are checked in turn: no template, no printer, 30 mm paper against the 35 mm label,
    // and no labels at all.
    QTest::newRow("neither") << false << false << 100.0 << 3 << "Print template not found";
    QTest::newRow("no printer") << true << false << 100.0 << 3 << "No printer configured";
    QTest::newRow("narrow paper") << true << true << 30.0 << 3 << "Label size is larger than paper size";
    QTest::newRow("no label") << true << true << 100.0 << 0 << "Không có tem nào để in";
  }
  void refusalsWriteNothing() {
    QFETCH(bool, withTemplate);
    QFETCH(bool, withPrinter);
    QFETCH(double, paperWidth);
    QFETCH(int, count);
    QFETCH(QString, message);
    TestEnv env;
    if (withTemplate) {
      GenPrintTemplateViewmodel::createSampleTemplates();
      Sql::exec("UPDATE print_templates SET is_default = 1 WHERE id = 2");
    }
    if (withPrinter) PrinterStorage::save(PrinterStorage::kProductLabel, {"Zebra", "usb", "USB001", paperWidth, 150, 203});
    try {
      PrintServiceProductLabel::createPrintPreview(labels(count), "product_label");
      QFAIL("the sheet was written");
    } catch (const LabelSheetError& e) {
      QCOMPARE(e.text(), message);
    }
    // A refusal must come before anything is written, so no sheet file exists.
    QVERIFY(!QFile::exists(sheetPath()));
  }

  void pickerShowsUsbPrintersAndStoresThePick() {
    TestEnv env;
    auto backend = FakePrinterBackend::install(
        "[{\"name\": \"Zebra\", \"port\": \"USB001\", \"width\": 50, \"height\": 30, \"dpi\": 203},"
        " {\"name\": \"Xprinter\", \"port\": \"usb002\", \"width\": 80, \"height\": 40, \"dpi\": 203},"
        " {\"name\": \"Office\", \"port\": \"socket:\\/\\/192.0.2.9\", \"width\": 210, \"height\": 297, \"dpi\": 600}]");
    // The stored printer was renamed since: type and address still find it.
    PrinterStorage::save(PrinterStorage::kSale, {"old name", "usb", "usb002", 0, 0, 0});
    ButtonActionWindows sale(PrinterStorage::kSale);
    QCOMPARE(sale.title()->text(), QStringLiteral("Máy in hóa đơn bán hàng"));
    QCOMPARE(ButtonActionWindows::titleFor("other"), QStringLiteral("Máy in"));
    // Of the three queues only the two USB printers are listed; the socket printer is left out.
    QCOMPARE(sale.list()->count(), 2);
    QCOMPARE(sale.list()->itemText(0), QStringLiteral("Zebra (usb)"));
    // The stored entry's name no longer matches, yet type usb and port usb002 pick out the second
    // item.
    QCOMPARE(sale.list()->currentIndex(), 1);
    QCOMPARE(sale.selected()->name, QStringLiteral("Xprinter"));

    ButtonActionWindows label(PrinterStorage::kProductLabel);
    // With no label printer stored, nothing is selected and the placeholder shows.
    QCOMPARE(label.list()->currentIndex(), -1);
    QCOMPARE(label.list()->placeholderText(), QStringLiteral("Chọn máy in"));
    label.choose(0);
    QCOMPARE(PrinterStorage::load(PrinterStorage::kProductLabel)->name, QStringLiteral("Zebra"));
    // Choosing stores the backend's printer with its paper width of 50.
    QCOMPARE(PrinterStorage::load(PrinterStorage::kProductLabel)->paperWidth, 50.0);
  }

  void scanDropsBluetoothPrintersAndStopsListening() {
    TestEnv env;
    auto backend = FakePrinterBackend::install("[{\"name\": \"Zebra\", \"port\": \"USB001\", \"width\": 50, \"height\": 30}]");
    ButtonActionScanBluetooth scan(PrinterStorage::kProductLabel);
    QCOMPARE(scan.printers().size(), 1);
    scan.setPrinters({{"Zebra", "usb", "USB001", 50, 30, 0}, {"BT", "bluetooth", "AA:BB", 0, 0, 0}});
    QTest::mouseClick(scan.scanButton(), Qt::LeftButton);
    // After the scan only the USB printer is left; the Bluetooth entry is dropped.
    QCOMPARE(scan.printers().size(), 1);
    QCOMPARE(scan.printers().first().type, QStringLiteral("usb"));
    // Without an adapter the scan ends at once; with one, the widget's timer ends it.
    if (scan.isListening()) {
      QCOMPARE(scan.listenTimer()->interval(), ButtonActionScanBluetooth::kListenMs);
      // An interval of 0 ends the listening at once instead of after the full wait.
      scan.listenTimer()->setInterval(0);
      scan.listenTimer()->start();
      QTRY_VERIFY(!scan.isListening());
    }
    // The scan stores no printer.
    QVERIFY(!PrinterStorage::load(PrinterStorage::kProductLabel));
  }

  void systemQueuesWhenASchedulerAnswers() {
    // Probes the default CUPS server with a one-second timeout, and skips the test when nothing
    // answers.
    http_t* scheduler = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 1000, nullptr);
    if (!scheduler) QSKIP("no print scheduler answers on this machine");
    httpClose(scheduler);
    CupsPrinterBackend backend;
    for (const PrinterQueue& queue : backend.queues()) {
      QVERIFY(!queue.name.isEmpty());
      try {
        const PrinterPaper paper = backend.paper(queue.name);
        QVERIFY(paper.widthMm >= 0 && paper.heightMm >= 0);
      } catch (const PrinterError& e) {
        // A queue whose paper cannot be read must name that queue in its error.
        QVERIFY(e.text().contains(queue.name));
      }
    }
  }
};

POS_TEST(LabelSheetDocumentTest)
#include "label_sheet_document_test.moc"
