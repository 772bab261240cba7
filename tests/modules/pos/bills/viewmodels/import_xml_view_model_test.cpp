#include <QDir>
#include <QFile>
#include <QTest>

#include "config/async.h"
#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"
#include "modules/pos/bills/viewmodels/xml_import_view_model.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// A small purchase invoice: seller 0101, two lines, a summary with two tax rates.
QByteArray invoiceXml(const QByteArray& sellerTax = "0101", const QByteArray& toan = "default",
                      const QByteArray& secondItem = "<MHHDVu>SP2</MHHDVu><THHDVu>Cáp</THHDVu>") {
  const QByteArray summary =
      toan == "default"
          ? "<TToan><THTTLTSuat><LTSuat><TSuat>8%</TSuat></LTSuat><LTSuat><TSuat>10%</TSuat></LTSuat></THTTLTSuat>"
            "<TgTCThue>1000</TgTCThue><TgTThue>80</TgTThue><TTCKTMai>x</TTCKTMai><TgTTTBSo>1080</TgTTTBSo></TToan>"
          : toan;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HDon><DLHDon>"
         "<TTChung><PBan>2.1.0</PBan><THDon>Hóa đơn GTGT</THDon><KHMSHDon>1</KHMSHDon><KHHDon>C25TAA</KHHDon>"
         "<SHDon>42</SHDon><NLap>2025-03-05</NLap><DVTTe>VND</DVTTe><HTTToan>TM/CK</HTTToan>"
         "<TTKhac><TTin><TTruong>Other</TTruong><DLieu>1</DLieu></TTin>"
         "<TTin><TTruong>StockTotalAmount</TTruong><DLieu>777</DLieu></TTin></TTKhac></TTChung>"
         "<NDHDon><NBan><Ten>Công ty A</Ten><MST>" +
         sellerTax +
         "</MST><DChi> Hà Nội </DChi><DDT>0909</DDT><SDThoai>x</SDThoai></NBan>"
         "<NMua><Ten>Shop B</Ten><MST>0202</MST><MKHang>K1</MKHang></NMua>"
         "<DSHHDVu><HHDVu><STT>1</STT><THHDVu>Ốp lưng</THHDVu><MHHDVu>SP1</MHHDVu><DVTinh>Cái</DVTinh>"
         "<SLuong>3</SLuong><DGia>100</DGia><ThTien>300</ThTien><TSuat>8%</TSuat></HHDVu>"
         "<HHDVu><STT>2</STT>" +
         secondItem + "<SLuong>1</SLuong><DGia>700</DGia></HHDVu></DSHHDVu>" + summary +
         "</NDHDon></DLHDon><MCCQT>CQT9</MCCQT></HDon>";
}

QString str(const Json& j, const char* key) {
  return j[key].is_null() ? QStringLiteral("<null>") : QString::fromStdString(j[key].get<std::string>());
}

// Invoice files in the shapes that providers and the tax portal write (see the README there).
QString fixture(const QString& name) {
  return QStringLiteral(POS_SOURCE_DIR "/tests/modules/pos/bills/fixtures/einvoice/") + name;
}
QByteArray fixtureBytes(const QString& name) {
  QFile file(fixture(name));
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
  return file.readAll();
}

}  // namespace

// The e-invoice file import on a real database.
class ImportXmlViewModelTest : public QObject {
  Q_OBJECT

  static Json parsed(const QByteArray& xml) {
    const NotifyBack r = ImportXmlViewModel::parseXml(xml);
    if (!r.status) qWarning() << r.message << r.catchError;
    return r.data.value<XmlInvoice>().map();
  }
  static int count(const char* table) { return Sql::scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
  // The stock of every product by SKU, and how many stock rows and history rows hold it.
  static QVariantList stockRows() {
    QVariantList rows;
    for (const QVariantMap& row : Sql::select("SELECT p.sku, sum(m.quantity) AS quantity, count(*) AS movements "
                                              "FROM pos_inventory_movements m JOIN pos_products p ON p.id = m.product_id "
                                              "GROUP BY p.sku ORDER BY p.sku"))
      rows << row;
    rows << count("pos_inventory_logs");
    return rows;
  }

 private Q_SLOTS:
  void mapOfASmallInvoice() {
    const Json map = parsed(invoiceXml());
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"PBan", "invoiceType", "invoiceNo", "invoiceCode", "invoiceNumber", "date", "DVTTe",
                                "TGia", "paymentMethod", "MSTTCGP", "finalTotal", "maCqThue", "seller", "buyer",
                                "items", "vatPercent", "total", "vatAmount", "discount_amount"}));
    QCOMPARE(str(map, "invoiceCode"), QStringLiteral("C25TAA"));
    QCOMPARE(str(map, "TGia"), QStringLiteral("<null>"));
    QCOMPARE(str(map, "maCqThue"), QStringLiteral("CQT9"));
    QCOMPARE(str(map["seller"], "address"), QStringLiteral(" Hà Nội "));  // untrimmed
    QCOMPARE(str(map["seller"], "phone"), QStringLiteral("x"));  // SDThoai before DDT
    QCOMPARE(str(map["buyer"], "phone"), QStringLiteral("<null>"));
    QCOMPARE(str(map["buyer"], "code"), QStringLiteral("K1"));
    QCOMPARE(map["items"].size(), size_t(2));
    QCOMPARE(str(map["items"][0], "vatAmount"), QStringLiteral("8%"));  // the line's rate as written
    QCOMPARE(QString::fromStdString(map["items"][0].items().begin().key()), QStringLiteral("stt"));
    QCOMPARE(QString::fromStdString((--map["items"][0].end()).key()), QStringLiteral("nature"));
    QCOMPARE(str(map["items"][0], "nature"), QStringLiteral("<null>"));  // no TChat
    // DDT is read only where SDThoai is missing or blank.
    for (const QByteArray& sdThoai : {QByteArray(), QByteArray("<SDThoai> </SDThoai>")})
      QCOMPARE(str(parsed(QByteArray(invoiceXml()).replace("<SDThoai>x</SDThoai>", sdThoai))["seller"], "phone"),
               QStringLiteral("0909"));
    QCOMPARE(str(map["items"][1], "unitName"), QStringLiteral("<null>"));
    QCOMPARE(map["vatPercent"].get<double>(), 8.0);  // the first rate only
    QCOMPARE(map["discount_amount"].get<double>(), 0.0);
    QCOMPARE(map["finalTotal"].get<double>(), 1080.0);

    const Json noToan = parsed(invoiceXml("0101", ""));
    QVERIFY(!noToan.contains("total") && !noToan.contains("vatPercent"));
    QCOMPARE(str(noToan, "finalTotal"), QStringLiteral("777"));

    // A prefixed name is another name.
    QByteArray prefixed = invoiceXml();
    prefixed.replace("<NBan>", "<x:NBan xmlns:x=\"urn:x\">").replace("</NBan>", "</x:NBan>");
    QVERIFY(!parsed(prefixed).contains("seller"));
  }

  void saveBothDirectionsAndDuplicates() {
    TestEnv env;
    QCOMPARE(ImportXmlViewModel::storeBill("0101", Json::object()).message, QStringLiteral("error"));

    const NotifyBack sale = ImportXmlViewModel::storeBill("0101", parsed(invoiceXml()));
    QVERIFY2(sale.status, qPrintable(sale.message));
    const BillModel stored = sale.data.value<BillModel>();
    QCOMPARE(*stored.type, QStringLiteral("out"));
    QCOMPARE(*stored.name, QStringLiteral("Shop B"));
    const QVariantMap row = *Sql::selectOne("SELECT * FROM pos_bills");
    QCOMPARE(row["created_at"].toString(), QStringLiteral("2025-03-05"));
    QCOMPARE(row["date"].toString(), QStringLiteral("2025-03-05"));
    QCOMPARE(row["final_total"].toDouble(), 1080.0);
    QVERIFY(row["seller"].toString().startsWith(R"({"name":"Công ty A","taxcode":"0101")"));
    QCOMPARE(count("pos_products"), 2);
    // The shop's own sale books no stock: its goods left through the till.
    QCOMPARE(count("pos_inventory_movements"), 0);
    QCOMPARE(count("pos_inventory_logs"), 0);

    QCOMPARE(ImportXmlViewModel::storeBill("0101", parsed(invoiceXml())).message, QStringLiteral("Hóa đơn đã tồn tại"));
    const NotifyBack purchase = ImportXmlViewModel::storeBill("9999", parsed(invoiceXml()));  // same invoice, other direction
    QVERIFY(purchase.status);
    QCOMPARE(*purchase.data.value<BillModel>().name, QStringLiteral("Công ty A"));
    QCOMPARE(count("pos_bills"), 2);

    // No shop tax code: an empty seller MST is a sale, a missing one a purchase.
    TestEnv fresh;
    QCOMPARE(*ImportXmlViewModel::storeBill("", parsed(invoiceXml(""))).data.value<BillModel>().type, QStringLiteral("out"));
    QByteArray noMst = invoiceXml("X");
    noMst.replace("<MST>X</MST>", "");
    noMst.replace("C25TAA", "C25TAB");
    QCOMPARE(*ImportXmlViewModel::storeBill("", parsed(noMst)).data.value<BillModel>().type, QStringLiteral("in"));

    // Without TToan the amounts are 0 and the final total the StockTotalAmount. (Another
    // purchase: its own series and its own tax authority's code.)
    const NotifyBack bare = ImportXmlViewModel::storeBill(
        "", parsed(invoiceXml("1", "").replace("C25TAA", "C25TAC").replace("CQT9", "CQT10")));
    QCOMPARE(bare.data.value<BillModel>().finalTotal, 777.0);
    QCOMPARE(bare.data.value<BillModel>().total, 0.0);
  }

  void failuresStoreNothing_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    const QByteArray whole = invoiceXml();
    QTest::newRow("malformed") << QByteArray("<HDon><TTChung></HDon>") << "Tệp hóa đơn XML không hợp lệ" << "Dòng 1";
    QTest::newRow("truncated") << whole.left(whole.size() / 2) << "Tệp hóa đơn XML không hợp lệ" << "Dòng 1";
    QTest::newRow("DTD with entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE HDon [<!ENTITY a \"aaaa\">]><HDon>&a;</HDon>")
        << "Tệp hóa đơn XML không hợp lệ" << "DTD";
    QTest::newRow("not UTF-8") << QByteArray("<HDon>\xff\xfe</HDon>") << "Tệp hóa đơn XML không hợp lệ" << "UTF-8";
    QTest::newRow("no TTChung") << QByteArray("<HDon><NDHDon/></HDon>") << "Tệp XML không phải hóa đơn điện tử"
                                << "TTChung";
    QTest::newRow("no NDHDon") << QByteArray("<HDon><TTChung/></HDon>") << "Tệp XML không phải hóa đơn điện tử"
                               << "NDHDon";
    // A goods line needs a code and a name: without a code, every such line would become
    // the one product whose SKU is empty.
    const QString noCode = QStringLiteral(" không có mã hàng, nên hóa đơn chưa được nhập.");
    const QString noName = QStringLiteral(" không có tên hàng, nên hóa đơn chưa được nhập.");
    QTest::newRow("item without SKU") << invoiceXml("0101", "default", "<THHDVu>Cáp</THHDVu>")
                                      << "Dòng hàng 2 (Cáp)" + noCode << "";
    QTest::newRow("item with a blank SKU") << invoiceXml("0101", "default", "<MHHDVu> </MHHDVu><THHDVu>Cáp</THHDVu>")
                                           << "Dòng hàng 2 (Cáp)" + noCode << "";
    QTest::newRow("promotion without SKU")
        << invoiceXml("0101", "default", "<TChat>2</TChat><THHDVu>Cáp</THHDVu>") << "Dòng hàng 2 (Cáp)" + noCode << "";
    QTest::newRow("item without name") << invoiceXml("0101", "default", "<MHHDVu>SP2</MHHDVu>")
                                       << "Dòng hàng 2 (SP2)" + noName << "";
    QTest::newRow("provider's goods without codes")
        << fixtureBytes("goods_without_codes.xml") << "Dòng hàng 1 (Pin sạc dự phòng 10000mAh)" + noCode << "";
    QTest::newRow("enveloped goods without a name")
        << fixtureBytes("envelope_two_rates.xml").replace("<THHDVu>Ốp lưng silicon A15</THHDVu>", "")
        << "Dòng hàng 2 (SM-OP-A15)" + noName << "";
    // A quantity goes into the stock: a fraction is cut (see the files below), but a
    // number that is not finite or does not fit a quantity is none.
    for (const char* quantity : {"nan", "inf", "1e999", "-1e20"})
      QTest::newRow(qPrintable(QStringLiteral("quantity %1").arg(quantity)))
          << invoiceXml("0101", "default", "<MHHDVu>SP2</MHHDVu><THHDVu>Cáp</THHDVu><SLuong>" + QByteArray(quantity) +
                                               "</SLuong>")
          << "Dòng hàng 2 (Cáp): số lượng" << "";
    // Nesting and long values are refused by the pre-scan, before the document tree.
    const auto nested = [&whole](int levels) {
      return QByteArray(whole).replace("<MCCQT>", QByteArray("<x>").repeated(levels) +
                                                      QByteArray("</x>").repeated(levels) + "<MCCQT>");
    };
    QTest::newRow("depth 65") << nested(64) << "Tệp hóa đơn XML không hợp lệ" << "lồng nhau quá 64 cấp";
    QTest::newRow("depth 40,000") << nested(39999) << "Tệp hóa đơn XML không hợp lệ" << "lồng nhau quá 64 cấp";
    QTest::newRow("2 MB text value") << QByteArray(whole).replace("Ốp lưng", QByteArray(2 * 1024 * 1024, 'a'))
                                     << "Tệp hóa đơn XML không hợp lệ" << "dài quá 1 MB";
    QTest::newRow("2 MB attribute value")
        << QByteArray(whole).replace("<HDon>", "<HDon a=\"" + QByteArray(2 * 1024 * 1024, 'a') + "\">")
        << "Tệp hóa đơn XML không hợp lệ" << "dài quá 1 MB";
  }
  void failuresStoreNothing() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    TestEnv env;
    const QString path = env.path("invoice.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();
    ImportXmlViewModel vm;
    NotifyBack result = awaitFuture(vm.selectFile([&] { return std::optional<QString>(path); }));
    if (result.status) result = awaitFuture(vm.saveBill("0101", result.data.value<XmlInvoice>()));
    QVERIFY(!result.status);
    QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    QVERIFY2(!result.message.contains(QLatin1String("Invalid")), qPrintable(result.message));
    QVERIFY2(result.catchError.contains(detail), qPrintable(result.catchError));
    for (const char* table : {"pos_bills", "pos_products", "pos_units", "pos_inventory_movements", "pos_inventory_logs"})
      QCOMPARE(count(table), 0);
  }

  // Real invoice files through the file import as the shop (0202000000) buys: the stored
  // invoice carries the file's own header (also inside the portal's envelope), amounts
  // and parties' phones, keeps every line with its nature, and only goods and promotion
  // lines become products with their (whole) quantity in stock.
  void realInvoiceFilesStoreWhatTheyState_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("header");      // series, number, date, tax authority's code
    QTest::addColumn<QList<double>>("amounts");   // total, VAT, final total, VAT rate
    QTest::addColumn<QStringList>("phones");      // seller, buyer
    QTest::addColumn<QStringList>("natures");     // of every stored line
    QTest::addColumn<QStringList>("products");    // SKU | name | stock, by SKU
    QTest::newRow("portal envelope, two rates, six decimals")
        << "envelope_two_rates.xml"
        << QStringList{"C26TSM", "00000101", "2026-03-02", "00A1B2C3D4E5F60718293A4B5C6D7E8F90"}
        << QList<double>{1310000, 121000, 1431000, 10} << QStringList{"02838001122", "0903000111"}
        << QStringList{"1", "1", "1"}
        << QStringList{"SM-CAP-C1|Cáp sạc USB-C 1m|10", "SM-OP-A15|Ốp lưng silicon A15|20",
                       "SM-SAC-20W|Củ sạc nhanh 20W|2"};
    QTest::newRow("BOM, CRLF, 1.5, promotion, discount and note")
        << "lines_by_nature_bom_crlf.xml"
        << QStringList{"C26THB", "2045", "2026-03-09", "00B2C3D4E5F60718293A4B5C6D7E8F9A01"}
        << QList<double>{968000, 96800, 1064800, 10} << QStringList{"0292 3777 888", "<null>"}
        << QStringList{"1", "1", "2", "3", "4"}
        << QStringList{"HB-CAT6|Dây cáp mạng Cat6|1", "HB-TN-01|Tai nghe Bluetooth HB1|4",
                       "HB-TUI-01|Túi đựng tai nghe (hàng khuyến mại không thu tiền)|4"};
    QTest::newRow("KCT and KKKNT, default namespace, ds: signature")
        << "exempt_rates_namespaces.xml"
        << QStringList{"C26TBH", "318", "2026-03-15", "00C3D4E5F60718293A4B5C6D7E8F9A0B12"}
        << QList<double>{1950000, 0, 1950000, 0} << QStringList{"0203 3 888 999", "0903000111"}
        << QStringList{"1", "1"}
        << QStringList{"BH-SIM-4G|Sim 4G trả trước|50", "BH-THE-100|Thẻ cào mệnh giá 100.000đ|10"};
    QTest::newRow("USD") << "usd_invoice.xml"
                         << QStringList{"C26TTC", "77", "2026-03-20", "00D4E5F60718293A4B5C6D7E8F9A0B1C23"}
                         << QList<double>{160, 16, 176, 10} << QStringList{"02873006677", ""}
                         << QStringList{"1", "1"}
                         << QStringList{"TC-IC-PMU|IC nguồn PMU|5", "TC-LCD-61|Màn hình LCD 6.1 inch|2"};
    QTest::newRow("enveloped adjustment whose only line is a note")
        << "adjustment_note_only.xml"
        << QStringList{"C26TNV", "412", "2026-03-25", "00E5F60718293A4B5C6D7E8F9A0B1C2D34"}
        << QList<double>{0, -24056, -24056, 8} << QStringList{"0909555666", "0903000111"} << QStringList{"4"}
        << QStringList{};
  }
  void realInvoiceFilesStoreWhatTheyState() {
    QFETCH(QString, file);
    QFETCH(QStringList, header);
    QFETCH(QList<double>, amounts);
    QFETCH(QStringList, phones);
    QFETCH(QStringList, natures);
    QFETCH(QStringList, products);
    TestEnv env;
    const NotifyBack read = ImportXmlViewModel::viewXml(fixture(file));
    QVERIFY2(read.status, qPrintable(read.message + " " + read.catchError));
    const NotifyBack saved = ImportXmlViewModel::storeBill("0202000000", read.data.value<XmlInvoice>().map());
    QVERIFY2(saved.status, qPrintable(saved.message));

    const QVariantMap bill = *Sql::selectOne("SELECT * FROM pos_bills");
    QCOMPARE((QStringList{bill["invoice_code"].toString(), bill["invoice_number"].toString(), bill["date"].toString(),
                          bill["ma_cq_thue"].toString()}),
             header);
    QCOMPARE(bill["type"].toString(), QStringLiteral("in"));
    QCOMPARE((QList<double>{bill["total"].toDouble(), bill["vat_amount"].toDouble(), bill["final_total"].toDouble(),
                            bill["vat_percent"].toDouble()}),
             amounts);
    const auto phone = [&](const char* party) {
      return str(Json::parse(bill[party].toString().toStdString()), "phone");
    };
    QCOMPARE((QStringList{phone("seller"), phone("buyer")}), phones);
    QStringList stored;
    for (const Json& item : Json::parse(bill["item_products"].toString().toStdString())) stored << str(item, "nature");
    QCOMPARE(stored, natures);

    QStringList made;
    for (const QVariantMap& row :
         Sql::select("SELECT p.sku, p.name, sum(m.quantity) AS stock FROM pos_products p "
                     "JOIN pos_inventory_movements m ON m.product_id = p.id GROUP BY p.id ORDER BY p.sku"))
      made << row["sku"].toString() + "|" + row["name"].toString() + "|" + row["stock"].toString();
    QCOMPARE(made, products);
    // One variant, stock row and history row per goods line, each priced from the file;
    // goods given free (a promotion of amount 0) cost the shop nothing.
    QCOMPARE(count("pos_products"), products.size());
    QCOMPARE(count("pos_product_variants"), products.size());
    QCOMPARE(count("pos_inventory_logs"), products.size());
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants WHERE price_in > 0").toInt(),
             products.size() - natures.count("2"));
  }

  // Amounts that are not finite numbers read as unreadable ones (0); nesting up to the
  // limit is an invoice.
  void nonFiniteAmountsReadAsZero() {
    TestEnv env;
    QByteArray xml = invoiceXml("0101",
                                "<TToan><THTTLTSuat><LTSuat><TSuat>inf%</TSuat></LTSuat></THTTLTSuat><TgTCThue>inf"
                                "</TgTCThue><TgTThue>nan</TgTThue><TTCKTMai>-inf</TTCKTMai><TgTTTBSo>1e999</TgTTTBSo>"
                                "</TToan>");
    xml.replace("<DGia>100</DGia>", "<DGia>inf</DGia>");
    xml.replace("<MCCQT>", QByteArray("<x>").repeated(63) + QByteArray("</x>").repeated(63) + "<MCCQT>");
    const Json map = parsed(xml);
    for (const char* key : {"vatPercent", "total", "vatAmount", "discount_amount", "finalTotal"})
      QCOMPARE(map[key].get<double>(), 0.0);
    const NotifyBack saved = ImportXmlViewModel::storeBill("0202", map);  // a purchase: its goods are stocked
    QVERIFY2(saved.status, qPrintable(saved.message));
    QCOMPARE(Sql::scalar("SELECT total + vat_amount + vat_percent + final_total FROM pos_bills").toDouble(), 0.0);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants WHERE price_in = 0").toInt(), 1);
    QCOMPARE(Sql::scalar("SELECT sum(quantity) FROM pos_inventory_movements").toInt(), 4);
  }

  // The same invoice imported twice at once: by the file import ("file", storeBill) or by
  // the tax helper's folder import ("folder", readInvoiceXml). The worker's import holds
  // its write until the window's import asks for the lock; the window's import must then
  // find the invoice and store nothing, leaving what one import alone leaves.
  void sameInvoiceImportedMeanwhileIsStoredOnce_data() {
    QTest::addColumn<QString>("worker");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("answer");
    QTest::newRow("file while file") << "file" << "file" << "Hóa đơn đã tồn tại";
    QTest::newRow("file while folder") << "folder" << "file" << "Hóa đơn đã tồn tại";
    QTest::newRow("folder while file") << "file" << "folder" << "Hóa đơn đã tồn tại";
  }
  void sameInvoiceImportedMeanwhileIsStoredOnce() {
    QFETCH(QString, worker);
    QFETCH(QString, window);
    QFETCH(QString, answer);
    const auto import = [](const QString& kind, const QString& folder) {
      if (kind == QLatin1String("file")) return ImportXmlViewModel::storeBill("0101", parsed(invoiceXml()));
      return XmlImportViewModel("0101").readInvoiceXml(QDir(folder).filePath("invoice.xml"));
    };
    const auto write = [](TestEnv& env) {
      QFile file(env.path("invoice.xml"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(invoiceXml());
    };
    // What the worker's import leaves when it runs alone.
    QVariantList alone;
    {
      TestEnv env;
      write(env);
      QVERIFY(import(worker, env.path()).status);
      alone = stockRows();
    }

    TestEnv env;
    write(env);
    NotifyBack first;
    HeldWrite held([&] { first = import(worker, env.path()); });
    const NotifyBack second = import(window, env.path());
    QVERIFY(held.result().status);
    QVERIFY2(first.status, qPrintable(first.message));
    QVERIFY(!second.status);
    QCOMPARE(second.message, answer);
    QCOMPARE(count("pos_bills"), 1);
    QCOMPARE(stockRows(), alone);
  }

  // Reading and storing run on workers: the view model is busy meanwhile and refuses a
  // second start; the result still arrives.
  void workerRunsAndRefusesASecondStart() {
    TestEnv env;
    const QString path = env.path("invoice.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(invoiceXml());
    file.close();
    ImportXmlViewModel vm;
    const auto pick = [&] { return std::optional<QString>(path); };
    // Each time the view model turns busy, both operations are tried again.
    QStringList refused;
    QObject::connect(&vm, &ViewModel::changed, [&] {
      if (vm.isLoading()) refused << vm.selectFile(pick).result().message << vm.saveBill("0101", {}).result().message;
    });
    const NotifyBack read = awaitFuture(vm.selectFile(pick));
    QVERIFY(read.status && !vm.isLoading());
    QVERIFY(awaitFuture(vm.saveBill("0101", read.data.value<XmlInvoice>())).status);
    QVERIFY(!vm.isLoading());
    QCOMPARE(refused, QStringList(4, ImportXmlViewModel::busyMessage()));
    // Stored through the worker's own connection, seen on the shared one.
    QCOMPARE(count("pos_bills"), 1);
    QCOMPARE(count("pos_products"), 2);
  }

  void pickerAndFileFailures() {
    TestEnv env;
    ImportXmlViewModel vm;
    QCOMPARE(awaitFuture(vm.selectFile([] { return std::optional<QString>(QString()); })).message,
             QStringLiteral("no_file_selected"));
    QCOMPARE(awaitFuture(vm.selectFile([] { return std::optional<QString>(); })).message, QStringLiteral("not_support"));
    QCOMPARE(vm.viewXml(env.path("missing.xml")).message, QStringLiteral("Không đọc được tệp hóa đơn XML"));
    QFile big(env.path("big.xml"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(ImportXmlViewModel::kMaxFileBytes + 1));
    big.close();
    QCOMPARE(vm.viewXml(big.fileName()).message, QStringLiteral("Tệp hóa đơn XML quá lớn"));
  }

  void companyTaxCodeIsReadOnce() {
    TestEnv env;
    env.setSetting("company_tax_code", "0101");
    ImportXmlViewModel vm;
    env.setSetting("company_tax_code", "0202");
    QCOMPARE(vm.companyTaxCode, QStringLiteral("0101"));
  }
};

POS_TEST(ImportXmlViewModelTest)
#include "import_xml_view_model_test.moc"
