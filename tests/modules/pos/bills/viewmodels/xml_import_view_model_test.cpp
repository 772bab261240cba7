/*
 * Exercises XmlImportViewModel::printDownloadedJson against a real database set up by TestEnv.
 * Helpers build invoice XML, write one sub-folder per invoice plus the list file naming them, read
 * fixture files, and summarise products with their stock. Each test sets the company tax code,
 * builds a folder, runs the import (optionally collecting per-invoice reports through a callback),
 * then checks the returned NotifyBack and the rows in the bill, cart, product and inventory
 * tables. Running the same folder again checks that invoices already stored are counted as present
 * and add no rows.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "config/json.h"
#include "config/sql.h"
#include "modules/pos/bills/viewmodels/xml_import_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// Every field is raw text placed straight into the XML, so tests can feed values such as "nan",
// "inf" or "3e9" that no numeric type would carry.
struct Line {
  QByteArray sku, name, quantity, price;
};

// One portal invoice: the shop (0202) buys from 0101 unless told otherwise.
QByteArray portalXml(const QByteArray& series, const QByteArray& total, const QList<Line>& lines,
                     const QByteArray& version = "2.1.0", const QByteArray& sellerTax = "0101") {
  QByteArray items;
  // Each line becomes one HHDVu element with a fixed unit. Values are spliced in without escaping,
  // so they must not contain XML markup characters.
  for (const Line& l : lines)
    items += "<HHDVu><MHHDVu>" + l.sku + "</MHHDVu><THHDVu>" + l.name + "</THHDVu><DVTinh>Cái</DVTinh><SLuong>" +
             l.quantity + "</SLuong><DGia>" + l.price + "</DGia></HHDVu>";
  // Only the version, series, seller tax code, lines and pre-tax total vary. Number 7, date
  // 2025-04-01, the 10% rate and QR content QR1 are fixed. A total of 1000 therefore yields VAT
  // 100 and a final total of 1100 in the first test.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HDon><DLHDon><TTChung><PBan>" + version +
         "</PBan><KHHDon>" + series + "</KHHDon><SHDon>7</SHDon><NLap>2025-04-01</NLap><HTTToan>TM</HTTToan></TTChung>"
         "<NDHDon><NBan><Ten>Công ty A</Ten><MST>" + sellerTax + "</MST><SDThoai>0909</SDThoai></NBan>"
         "<NMua><Ten>Shop B</Ten><MST>0202</MST></NMua><DSHHDVu>" + items +
         "</DSHHDVu><TToan><THTTLTSuat><LTSuat><TSuat>10%</TSuat></LTSuat></THTTLTSuat><TgTCThue>" + total +
         "</TgTCThue></TToan></NDHDon></DLHDon><DLQRCode>QR1</DLQRCode></HDon>";
}

// A download folder with one sub-folder per invoice and the list file naming them.
QString downloadFolder(const TestEnv& env, const QList<QByteArray>& invoices) {
  const QString root = env.path("download");
  // The list opens with a non-object entry, so every import also meets an entry it must pass over.
  // The first test's summary shows it counted in none of the four tallies.
  Json list = Json::array({"not an object"});
  for (int i = 0; i < invoices.size(); ++i) {
    // Folders are named by index, so list order is the order the invoices are given in.
    const QString folder = QDir(root).filePath(QString::number(i));
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath("invoice.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(invoices[i]);
    list.push_back(Json{{"path", folder.toStdString()}});
  }
  // This is the list file name the importer reads at the root. listFailures shows the error when
  // it is absent or is not an array.
  QFile f(QDir(root).filePath("danh-sach-tai-ve.json"));
  f.open(QIODevice::WriteOnly);
  f.write(QByteArray::fromStdString(list.dump()));
  return root;
}

// The table name is concatenated unquoted, so pass only fixed table names.
int count(const char* table) { return Sql::scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

QByteArray fixture(const QString& name) {
  // POS_SOURCE_DIR joins the literal at compile time. An open failure is not checked, so a missing
  // fixture reads as empty bytes.
  QFile file(QStringLiteral(POS_SOURCE_DIR "/tests/modules/pos/bills/fixtures/einvoice/") + name);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Every product with its summed stock ("" without a stock row), by code or, without one,
// by name, in the order they were made.
QString productsAndStock() {
  // The key is the SKU unless it is null or blank after trimming, then the name. The value is the
  // sum of the product's movements, or '' when it has none. A product SP1 with movements 2 and 3
  // gives "SP1:5".
  return Sql::scalar("SELECT group_concat(k || ':' || q, ', ') FROM (SELECT CASE WHEN trim(ifnull(sku, '')) = '' "
                     "THEN name ELSE sku END AS k, ifnull((SELECT sum(quantity) FROM pos_inventory_movements m "
                     "WHERE m.product_id = p.id), '') AS q FROM pos_products p ORDER BY p.id)")
      .toString();
}

}  // namespace

// The import of a tax-helper download folder on a real database.
class XmlImportViewModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Two invoices: C25A in version 2.1.0 and C25B in version 2.0.0.
  void storesAndReRunAddsNothing() {
    TestEnv env;
    env.setSetting("company_tax_code", "0202");
    const QString root = downloadFolder(
        env, {portalXml("C25A", "1000", {{"SP1", "Ốp", "2.5", "100"}, {"SP2", "Cáp", "3", "200"}}),
              portalXml("C25B", "500", {{"SP3", "Sạc", "1", "500"}}, "2.0.0")});
    XmlImportViewModel vm;
    const NotifyBack r = vm.printDownloadedJson(root);
    QVERIFY(r.status);
    QCOMPARE(r.message, QStringLiteral("success"));
    // The tallies read stored, already present, refused, error. C25A is stored and the 2.0.0
    // invoice lands in the refused count.
    QCOMPARE(r.catchError, QStringLiteral("Đã lưu 1, đã có 0, bị từ chối 1, lỗi 0"));

    const auto bill = Sql::selectOne("SELECT * FROM pos_bills");
    QCOMPARE(bill->value("type").toString(), QStringLiteral("in"));
    QCOMPARE(bill->value("name").toString(), QStringLiteral("Công ty A"));
    QCOMPARE(bill->value("invoice_no").toString(), QStringLiteral("7"));
    QCOMPARE(bill->value("qrcode_content").toString(), QStringLiteral("QR1"));
    QCOMPARE(bill->value("vat_amount").toDouble(), 100.0);
    QCOMPARE(bill->value("final_total").toDouble(), 1100.0);
    QCOMPARE(bill->value("created_at").toString(), QStringLiteral("2025-04-01"));
    QCOMPARE(Sql::scalar("SELECT phone FROM pos_guests").toString(), QStringLiteral("0909"));
    // 2.5 counts as 2; the sale's quantity is the sum of the lines.
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_carts").toInt(), 5);
    // There is one movement per line, 2 (from 2.5) and 3, and no inventory log rows.
    QCOMPARE(Sql::scalar("SELECT group_concat(quantity) FROM pos_inventory_movements").toString(), QStringLiteral("2,3"));
    // Both the purchase and sale price of each variant take the invoice's unit price.
    QCOMPARE(Sql::scalar("SELECT group_concat(price_in || '/' || price) FROM pos_product_variants").toString(),
             QStringLiteral("100.0/100.0,200.0/200.0"));
    QCOMPARE(count("pos_inventory_logs"), 0);

    // The second run stores nothing, so status turns false. The 2.0.0 invoice is refused again
    // rather than counted as present.
    const NotifyBack again = vm.printDownloadedJson(root);
    QVERIFY(!again.status);
    QCOMPARE(again.catchError, QStringLiteral("Đã lưu 0, đã có 1, bị từ chối 1, lỗi 0"));
    QCOMPARE(count("pos_bills"), 1);
    QCOMPARE(count("pos_carts"), 1);
    QCOMPARE(count("pos_cart_items"), 2);
  }

  // Files in the shapes real providers and the tax portal write: the invoice's own header
  // inside the portal's envelope, several tax rates, lines of every nature, goods without
  // a code, a byte-order mark, namespaces, another currency.
  void realInvoiceShapes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("header");  // series / number / date
    QTest::addColumn<QString>("totals");  // total / VAT / final total / VAT percent
    QTest::addColumn<QString>("products");
    QTest::addColumn<QString>("lines");  // sale lines: quantity x price
    QTest::addColumn<QString>("phone");
    // Each row gives a fixture and the expected header, totals, products with stock, sale lines
    // and guest phone, joined into strings.
    QTest::newRow("envelope, two rates") << "envelope_two_rates.xml" << "C26TSM/00000101/2026-03-02"
                                         << "1310000/121000/1431000/10"
                                         << "SM-CAP-C1:10, SM-OP-A15:20, SM-SAC-20W:2"
                                         << "10x45000.0,20x25000.0,2x180000.0" << "02838001122";
    QTest::newRow("lines by nature") << "lines_by_nature_bom_crlf.xml" << "C26THB/2045/2026-03-09"
                                     << "968000/96800/1064800/10" << "HB-CAT6:1, HB-TN-01:4, HB-TUI-01:4"
                                     << "1x12000.0,4x250000.0,4x0.0,1x-50000.0" << "0292 3777 888";
    QTest::newRow("exempt rates, namespaces") << "exempt_rates_namespaces.xml" << "C26TBH/318/2026-03-15"
                                              << "1950000/0/1950000/0" << "BH-SIM-4G:50, BH-THE-100:10"
                                              << "50x20000.0,10x95000.0" << "0203 3 888 999";
    QTest::newRow("USD") << "usd_invoice.xml" << "C26TTC/77/2026-03-20" << "160/16/176/10"
                         << "TC-IC-PMU:5, TC-LCD-61:2" << "5x12.5,2x48.75" << "02873006677";
    // An adjustment with no goods creates no product and no sale line, yet stores its negative VAT
    // and final total.
    QTest::newRow("adjustment, a note only") << "adjustment_note_only.xml" << "C26TNV/412/2026-03-25"
                                             << "0/-24056/-24056/8" << QString() << QString() << "0909555666";
    QTest::newRow("goods without codes") << "goods_without_codes.xml" << "C26TTH/9/2026-03-28"
                                         << "965000/77200/1042200/8"
                                         << "Pin sạc dự phòng 10000mAh:3, Giá đỡ điện thoại để bàn:5, "
                                            "Miếng dán cường lực 6.7 inch:20"
                                         << "3x210000.0,5x35000.0,20x8000.0" << "0258 3 556 677";
  }
  void realInvoiceShapes() {
    QFETCH(QString, file);
    QFETCH(QString, header);
    QFETCH(QString, totals);
    QFETCH(QString, products);
    QFETCH(QString, lines);
    QFETCH(QString, phone);
    TestEnv env;
    env.setSetting("company_tax_code", "0202000000");
    // A product the shop keeps without a code: goods without a code are not it.
    Sql::insert("pos_products", {{"name", "Dịch vụ sửa máy"}, {"sku", ""}});
    const QString root = downloadFolder(env, {fixture(file)});
    XmlImportViewModel vm;
    QList<NotifyBack> reported;
    // The callback gathers one NotifyBack per invoice that failed, so an empty list means every
    // invoice went through.
    const NotifyBack r = vm.printDownloadedJson(root, [&](const NotifyBack& f) { reported << f; });
    QVERIFY2(reported.isEmpty(), qPrintable(reported.isEmpty() ? QString() : reported.first().message));
    QCOMPARE(r.catchError, QStringLiteral("Đã lưu 1, đã có 0, bị từ chối 0, lỗi 0"));

    const auto bill = Sql::selectOne("SELECT * FROM pos_bills");
    QCOMPARE(QStringList({bill->value("invoice_code").toString(), bill->value("invoice_no").toString(),
                          bill->value("date").toString()})
                 .join('/'),
             header);
    // Twelve significant digits in 'g' format print 1431000 as "1431000" rather than in exponent
    // form, and keep 12.5 and -24056 exact.
    const auto number = [](const QVariant& v) { return QString::number(v.toDouble(), 'g', 12); };
    QCOMPARE(QStringList({number(bill->value("total")), number(bill->value("vat_amount")),
                          number(bill->value("final_total")), number(bill->value("vat_percent"))})
                 .join('/'),
             totals);
    const auto cart = Sql::selectOne("SELECT * FROM pos_carts");
    QCOMPARE(cart->value("vat_amount").toDouble(), bill->value("vat_amount").toDouble());
    QCOMPARE(cart->value("final_total").toDouble(), bill->value("final_total").toDouble());

    QCOMPARE(Sql::scalar("SELECT name FROM pos_products WHERE id = 1").toString(), QStringLiteral("Dịch vụ sửa máy"));
    // The coded-less product made earlier must have gained no variant, i.e. no imported goods were
    // matched to it.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants WHERE product_id = 1").toInt(), 0);
    // The pre-made product is removed so productsAndStock lists only products the import created.
    Sql::exec("DELETE FROM pos_products WHERE id = 1");
    QCOMPARE(productsAndStock(), products);
    // Sale lines in id order as quantity x price. A discount line shows as a negative price and
    // free lines as 0.0.
    QCOMPARE(Sql::scalar("SELECT group_concat(quantity || 'x' || price) FROM (SELECT * FROM pos_cart_items "
                         "ORDER BY id)").toString(),
             lines);
    QCOMPARE(Sql::scalar("SELECT phone FROM pos_guests").toString(), phone);
  }

  // Goods without a code are matched by name among the products without a code, so the
  // same goods bought again add to their stock and different goods stay apart.
  void goodsWithoutCodeMatchByName() {
    TestEnv env;
    env.setSetting("company_tax_code", "0202000000");
    // The next invoice of the supplier: its own number, day and tax authority's code.
    QByteArray again = fixture("goods_without_codes.xml");
    // A new number and date, and one changed character in that code string, make the copy a
    // distinct invoice rather than one already stored.
    again.replace("<SHDon>9</SHDon>", "<SHDon>10</SHDon>")
        .replace("2026-03-28", "2026-04-28")
        .replace("00F60718293A4B5C6D7E8F9A0B1C2D3E45", "00E1007B310C4CD95D45BCF68F3C7A4688");
    XmlImportViewModel vm;
    QVERIFY(vm.printDownloadedJson(downloadFolder(env, {fixture("goods_without_codes.xml"), again})).status);
    QCOMPARE(count("pos_bills"), 2);
    // Each name's stock doubles (3+3, 5+5, 20+20). With three products each holding stock, the
    // three movement rows are exactly one per product.
    QCOMPARE(productsAndStock(),
             QStringLiteral("Pin sạc dự phòng 10000mAh:6, Giá đỡ điện thoại để bàn:10, Miếng dán cường lực 6.7 inch:40"));
    QCOMPARE(count("pos_inventory_movements"), 3);
  }

  // C2's zero-price line makes the whole of C2 fail. Its valid SP2 line is undone too, while C1
  // and C3 are stored and status stays true.
  void zeroPriceRollsBackOnlyItsInvoice() {
    TestEnv env;
    env.setSetting("company_tax_code", "0202");
    const QString root = downloadFolder(env, {portalXml("C1", "100", {{"SP1", "Ốp", "1", "100"}}),
                                              portalXml("C2", "100", {{"SP2", "Cáp", "1", "100"}, {"SP3", "Free", "1", "0"}}),
                                              portalXml("C3", "100", {{"SP4", "Sạc", "1", "100"}})});
    XmlImportViewModel vm;
    QList<NotifyBack> reported;
    const NotifyBack r = vm.printDownloadedJson(root, [&](const NotifyBack& f) { reported << f; });
    QVERIFY(r.status);
    QCOMPARE(r.catchError, QStringLiteral("Đã lưu 2, đã có 0, bị từ chối 0, lỗi 1"));
    QCOMPARE(reported.size(), 1);
    // The single report names priceIn, and its catchError ends with "/1".
    QVERIFY(reported[0].message.contains("priceIn"));
    QVERIFY(reported[0].catchError.endsWith("/1"));
    QCOMPARE(Sql::scalar("SELECT group_concat(invoice_code) FROM pos_bills").toString(), QStringLiteral("C1,C3"));
    QCOMPARE(count("pos_carts"), 2);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_products WHERE sku IN ('SP2','SP3')").toInt(), 0);
  }

  // The same goods twice in one invoice (at two prices, or the very same line) are lines
  // of their own, so the lines add up to the sale's quantity; a re-run adds none.
  void sameNamedLinesStayApart() {
    TestEnv env;
    env.setSetting("company_tax_code", "0202");
    const QString root = downloadFolder(
        env, {portalXml("C1", "700", {{"SP1", "Ốp", "1", "100"}, {"SP1", "Ốp", "2", "200"}, {"SP1", "Ốp", "1", "100"}})});
    XmlImportViewModel vm;
    QVERIFY(vm.printDownloadedJson(root).status);
    QCOMPARE(Sql::scalar("SELECT group_concat(quantity || 'x' || price) FROM pos_cart_items ORDER BY id").toString(),
             QStringLiteral("1x100.0,2x200.0,1x100.0"));
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_carts").toInt(), 4);
    QCOMPARE(Sql::scalar("SELECT sum(quantity) FROM pos_cart_items").toInt(), 4);
    // The re-run finds the invoice present and adds no sale line.
    QCOMPARE(vm.printDownloadedJson(root).catchError, QStringLiteral("Đã lưu 0, đã có 1, bị từ chối 0, lỗi 0"));
    QCOMPARE(count("pos_cart_items"), 3);
  }

  // Numbers that are not finite: an amount reads as 0 (a price of 0 is refused as any
  // price not above 0), a quantity that is no finite number refuses its invoice. Nothing
  // of a refused invoice stays and the list goes on.
  void hostileNumbers_data() {
    QTest::addColumn<QByteArray>("total");
    QTest::addColumn<QByteArray>("quantity");
    QTest::addColumn<QByteArray>("price");
    QTest::addColumn<QString>("error");
    // An empty error means the invoice is kept, with its non-finite total read as 0.
    QTest::newRow("infinite total") << QByteArray("inf") << QByteArray("1") << QByteArray("100") << QString();
    QTest::newRow("nan total") << QByteArray("nan") << QByteArray("1") << QByteArray("100") << QString();
    QTest::newRow("nan quantity") << QByteArray("100") << QByteArray("nan") << QByteArray("100")
                                  << "Dòng hàng 1 (Ốp): số lượng \"nan\"";
    QTest::newRow("quantity past int") << QByteArray("100") << QByteArray("3e9") << QByteArray("100")
                                       << "Dòng hàng 1 (Ốp): số lượng";
    QTest::newRow("infinite price") << QByteArray("100") << QByteArray("1") << QByteArray("inf") << "priceIn";
  }
  void hostileNumbers() {
    QFETCH(QByteArray, total);
    QFETCH(QByteArray, quantity);
    QFETCH(QByteArray, price);
    QFETCH(QString, error);
    TestEnv env;
    env.setSetting("company_tax_code", "0202");
    const QString root = downloadFolder(env, {portalXml("C1", total, {{"SP1", "Ốp", quantity, price}}),
                                              portalXml("C2", "100", {{"SP2", "Cáp", "1", "100"}})});
    XmlImportViewModel vm;
    QList<NotifyBack> reported;
    QVERIFY(vm.printDownloadedJson(root, [&](const NotifyBack& f) { reported << f; }).status);
    if (error.isEmpty()) {
      QVERIFY(reported.isEmpty());
      // The total reads as 0, so VAT and the final total are 0 as well and their sum is exactly
      // 0.0.
      QCOMPARE(Sql::scalar("SELECT total + vat_amount + final_total FROM pos_bills WHERE invoice_code = 'C1'").toDouble(),
               0.0);
      // Cart 1 is C1's, as C1 is imported first.
      QCOMPARE(Sql::scalar("SELECT total FROM pos_carts WHERE id = 1").toDouble(), 0.0);
      return;
    }
    // A refused invoice leaves nothing behind: only C2's bill, cart and line remain, and SP1 is
    // never created.
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].message.contains(error), qPrintable(reported[0].message));
    QCOMPARE(Sql::scalar("SELECT group_concat(invoice_code) FROM pos_bills").toString(), QStringLiteral("C2"));
    QCOMPARE(count("pos_carts"), 1);
    QCOMPARE(count("pos_cart_items"), 1);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_products WHERE sku = 'SP1'").toInt(), 0);
    // An out-of-range quantity must leave no negative movement row.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_inventory_movements WHERE quantity < 0").toInt(), 0);
  }

  // Two invoices with the same total of 100 still get a cart each, carrying quantities 1 and 2.
  void sameTotalInvoicesStayApart() {
    TestEnv env;
    env.setSetting("company_tax_code", "0202");
    const QString root = downloadFolder(env, {portalXml("C1", "100", {{"SP1", "Ốp", "1", "100"}}),
                                              portalXml("C2", "100", {{"SP2", "Cáp", "2", "50"}})});
    XmlImportViewModel vm;
    QVERIFY(vm.printDownloadedJson(root).status);
    QCOMPARE(count("pos_carts"), 2);
    QCOMPARE(Sql::scalar("SELECT count(DISTINCT cart_id) FROM pos_bills").toInt(), 2);
    QCOMPARE(Sql::scalar("SELECT group_concat(CAST(quantity AS INTEGER)) FROM pos_carts ORDER BY id").toString(), QStringLiteral("1,2"));
  }

  void listFailures() {
    TestEnv env;
    XmlImportViewModel vm;
    // An empty path and a folder without the list file fail before any invoice is read.
    QCOMPARE(vm.printDownloadedJson("").message, QStringLiteral("❌ Không tìm thấy đường dẫn chứa Dữ liệu cần lấy"));
    QVERIFY(vm.printDownloadedJson(env.path("none")).message.startsWith("❌ Không tìm thấy file JSON "));
    QFile f(env.path("danh-sach-tai-ve.json"));
    f.open(QIODevice::WriteOnly);
    // A list file holding a single object instead of an array is rejected as a malformed list.
    f.write("{\"path\": \"x\"}");
    f.close();
    const NotifyBack notList = vm.printDownloadedJson(env.path());
    QVERIFY(!notList.status);
    QCOMPARE(notList.message, QStringLiteral("❌ Danh sách hóa đơn tải về không đúng định dạng"));
    // A tax code that is neither side's refuses the invoice before anything is stored.
    const QString root = downloadFolder(env, {portalXml("C1", "100", {{"SP1", "Ốp", "1", "100"}}, "2.1.0", "0303")});
    QVERIFY(!vm.printDownloadedJson(root).status);
    // No guest row is written for the refused invoice's seller.
    QCOMPARE(count("pos_guests"), 0);
  }
};

POS_TEST(XmlImportViewModelTest)

#include "xml_import_view_model_test.moc"
