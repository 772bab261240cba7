#include <QDir>
#include <QFile>
#include <QTest>

#include "config/app_setting_helper.h"
#include "config/async.h"
#include "config/json.h"
#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/viewmodels/api_go_bill_view_model.h"
#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"
#include "modules/pos/bills/viewmodels/import_file_view_model.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"
#include "modules/pos/bills/viewmodels/xml_import_view_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/products/viewmodels/add_product_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

const QByteArray kShop = "0202";

// One goods line: amount empty means quantity × price.
struct Good {
  QByteArray code, name, quantity, price;
  QByteArray nature = "1";
  QByteArray amount = {};
  double amountOf() const { return amount.isEmpty() ? quantity.toDouble() * price.toDouble() : amount.toDouble(); }
};

// One invoice as the three imports read it: an e-invoice file (the file import and the
// portal's download folder) or the server's reading of it (the HTML upload).
struct Invoice {
  QByteArray seller = "0101";  // kShop: the shop's own sales invoice
  QByteArray series = "C26TAA";
  QByteArray number = "7";
  QByteArray code = {};  // the tax authority's code (MCCQT); none when empty
  QByteArray date = "2026-03-02";
  QByteArray readOn = {};  // the day the server read it ("created_at"); empty: `date`
  bool dated = false;      // the server's copy states the day of issue ("invoice_created")
  QList<Good> goods;

  double total() const {
    double sum = 0;
    for (const Good& g : goods) sum += g.amountOf();
    return sum;
  }
  QByteArray buyer() const { return seller == kShop ? "0101" : kShop; }

  QByteArray xml() const {
    QByteArray items;
    for (const Good& g : goods)
      items += "<HHDVu><TChat>" + g.nature + "</TChat><MHHDVu>" + g.code + "</MHHDVu><THHDVu>" + g.name +
               "</THHDVu><DVTinh>Cái</DVTinh><SLuong>" + g.quantity + "</SLuong><DGia>" + g.price + "</DGia><ThTien>" +
               amountText(g.amountOf()) + "</ThTien><TSuat>0%</TSuat></HHDVu>";
    const QByteArray sum = amountText(total());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HDon><DLHDon><TTChung><PBan>2.1.0</PBan><KHMSHDon>1</KHMSHDon>"
           "<KHHDon>" + series + "</KHHDon><SHDon>" + number + "</SHDon><NLap>" + date +
           "</NLap><HTTToan>TM</HTTToan></TTChung><NDHDon><NBan><Ten>Bên bán</Ten><MST>" + seller +
           "</MST></NBan><NMua><Ten>Bên mua</Ten><MST>" + buyer() + "</MST></NMua><DSHHDVu>" + items +
           "</DSHHDVu><TToan><THTTLTSuat><LTSuat><TSuat>0%</TSuat><ThTien>" + sum +
           "</ThTien><TThue>0</TThue></LTSuat></THTTLTSuat><TgTCThue>" + sum + "</TgTCThue><TgTThue>0</TgTThue>"
           "<TgTTTBSo>" + sum + "</TgTTTBSo></TToan></NDHDon></DLHDon>" +
           (code.isEmpty() ? QByteArray() : "<MCCQT>" + code + "</MCCQT>") + "</HDon>";
  }

  // The server's record names no direction: the tax codes tell it.
  Json serverRecord() const {
    Json items = Json::array();
    for (const Good& g : goods)
      items.push_back({{"sku", g.code.toStdString()}, {"name", g.name.toStdString()},
                       {"quantity", g.quantity.toInt()}, {"price_in", g.price.toDouble()},
                       {"price", g.price.toDouble()}});
    Json record{{"invoice_number", number.toStdString()},
                {"invoice_code", series.toStdString()},
                {"seller", {{"ma_so_thue", seller.toStdString()}, {"ten_nguoi_ban", "Bên bán"}}},
                {"buyer", {{"ten_nguoi_mua", "Bên mua"}}},
                {"total", total()},
                {"created_at", (readOn.isEmpty() ? date : readOn).toStdString()},
                {"item_products", items}};
    if (!code.isEmpty()) record["ma_cq_thue"] = code.toStdString();
    if (dated) record["invoice_created"] = date.toStdString();
    return record;
  }

  // The same record in the server's invoice list, which names its direction and its id,
  // states the hour of issue and dates itself by its reading as well ("date").
  Json listRecord() const {
    Json record = serverRecord();
    if (dated) record["invoice_created"] = (date + " 16:45").toStdString();
    record["date"] = record["created_at"].get<std::string>().substr(0, 10);
    record["id"] = 77;
    record["guest_id"] = 5;  // the server's numbering of its customers
    record["name"] = "Tên trên máy chủ";
    record["type"] = seller == kShop ? "out" : "in";
    return record;
  }

  // An amount as an invoice writes it: whole đồng without a fraction, else the fraction.
  static QByteArray amountText(double amount) { return QByteArray::number(amount, 'g', 15); }
};

// The server's list is no import of a file, but it stores invoices by the same rule.
enum class Import { File, Portal, Server, List };

const QString kPresent = QStringLiteral("Hóa đơn đã tồn tại");
// When the server read an invoice of 2026-03-02 a few days later.
const QByteArray kReadLater = "2026-03-05 08:30:00";

// Imports the invoice the way `how` does; a refusal as a failure with its message.
NotifyBack importInvoice(Import how, const TestEnv& env, const Invoice& invoice) {
  switch (how) {
    case Import::File: {
      const NotifyBack read = ImportXmlViewModel::parseXml(invoice.xml());
      if (!read.status) return read;
      return ImportXmlViewModel::storeBill(kShop, read.data.value<XmlInvoice>().map());
    }
    case Import::Portal: {
      QDir().mkpath(env.path("portal"));
      const QString path = env.path("portal/invoice.xml");
      QFile file(path);
      file.open(QIODevice::WriteOnly | QIODevice::Truncate);
      file.write(invoice.xml());
      file.close();
      return XmlImportViewModel(kShop).readInvoiceXml(path);
    }
    case Import::Server:
      try {
        return bills::ImportFileViewModel::saveBill(kShop, invoice.serverRecord()) ? NotifyBack::ok("stored")
                                                                                    : NotifyBack::fail(kPresent);
      } catch (const std::exception& e) {
        return NotifyBack::fail(QString::fromUtf8(e.what()));
      }
    case Import::List: {
      bills::ApiGoBillViewModel list;
      return list.saveBill(Json::array({invoice.listRecord()}));
    }
  }
  return NotifyBack::fail("no import");
}

int count(const char* table) { return Sql::scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

// What the register, the sales and the catalogue hold, to tell what an import added.
QList<int> holdings() {
  QList<int> counts;
  for (const char* table : {"pos_bills", "pos_carts", "pos_cart_items", "pos_guests", "pos_products",
                            "pos_product_variants", "pos_inventory_movements"})
    counts << count(table);
  counts << Sql::scalar("SELECT ifnull(sum(quantity), 0) FROM pos_inventory_movements").toInt();
  return counts;
}

// A product made on the product form, which stores the code in its own form.
qint64 handMade(const QString& name, const QString& typedCode, double priceIn, int opening) {
  AddProductViewModel form;
  ProductModel product(name, AppSettingHelper::createSku(typedCode));
  const NotifyBack saved = awaitFuture(form.saveData(product,
                                                     {{{"id", 0},
                                                       {"name", "Mặc định"},
                                                       {"priceIn", priceIn},
                                                       {"priceOut", priceIn * 2},
                                                       {"stockQuantity", opening}}},
                                                     {}, false));
  if (!saved.status) qWarning() << saved.message << saved.catchError;
  return Sql::scalar("SELECT id FROM pos_products WHERE sku = ?", {product.sku}).toLongLong();
}

// The sale at the till and its e-invoice issued from the sales list: the record keeps the
// provider's number (series and number together, "C26TAA0000007"), the tax authority's
// code when given and the day of issuing, which this returns.
QByteArray issueSale(double total, const QByteArray& code) {
  CartModel sale(QStringLiteral("Khách lẻ"), std::nullopt, 2, QStringLiteral("paid"), 1, total, total, 500, 0, 0);
  CartModel::save(sale);
  ApiGoVatViewModel vat;
  const BillModel issued = vat.saveFromCart(sale);
  BillModel::updateAfterSign(*sale.id, QStringLiteral("C26TAA0000007"), QStringLiteral("C26TAA0000007"), *issued.id,
                             code.isEmpty() ? std::nullopt : RecordValue::OptText(QString::fromLatin1(code)),
                             QStringLiteral("R1"), QStringLiteral("korbi_pos_1"), QStringLiteral("completed"));
  return Sql::scalar("SELECT date FROM pos_bills WHERE id = ?", {*issued.id}).toString().left(10).toLatin1();
}

// One copy of an invoice of one line: the way it comes in (none: the shop issued it from
// a sale) and what the copy states.
struct Copy {
  std::optional<Import> how;
  double total = 490000;
  QByteArray number = "7";
  QByteArray readOn = {};
  bool dated = true;

  static Copy issued(double total) { return Copy{.how = std::nullopt, .total = total}; }
  Invoice of(Invoice invoice) const {
    invoice.goods = {{"OP1", "Ốp lưng", "1", Invoice::amountText(total)}};
    invoice.number = number;
    invoice.readOn = readOn;
    invoice.dated = dated;
    return invoice;
  }
};

int stockOf(qint64 productId) {
  return Sql::scalar("SELECT ifnull(sum(quantity), 0) FROM pos_inventory_movements WHERE product_id = ?", {productId})
      .toInt();
}

}  // namespace

Q_DECLARE_METATYPE(Import)
Q_DECLARE_METATYPE(Copy)

// What the three invoice imports share: the product a line finds, when an invoice is one
// the register holds, and goods given free.
class InvoiceImportsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The shop made "Giấy nhiệt 80x45" on the form with the code K80x45 as the supplier
  // prints it (stored as K80X45) and 5 rolls; the supplier's invoice of 100 rolls, in
  // whatever form its code comes, lands on that product, whose code stays.
  void boughtGoodsFindTheHandMadeProduct_data() {
    QTest::addColumn<Import>("how");
    QTest::addColumn<QByteArray>("code");
    const QList<std::pair<const char*, Import>> imports{
        {"file", Import::File}, {"portal", Import::Portal}, {"server", Import::Server}};
    for (const auto& [name, how] : imports)
      for (const QByteArray& code : {QByteArray("K80x45"), QByteArray("k80-x45"), QByteArray("K80X45")})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, QString::fromLatin1(code)))) << how << code;
  }
  void boughtGoodsFindTheHandMadeProduct() {
    QFETCH(Import, how);
    QFETCH(QByteArray, code);
    TestEnv env;
    const qint64 paper = handMade(QStringLiteral("Giấy nhiệt 80x45"), QStringLiteral("K80x45"), 4900, 5);
    Invoice invoice;
    invoice.goods = {{code, "Giấy nhiệt - Khổ 80x45mm", "100", "4900"}};
    const NotifyBack result = importInvoice(how, env, invoice);
    QVERIFY2(result.status, qPrintable(result.message));
    QCOMPARE(count("pos_products"), 1);
    QCOMPARE(Sql::scalar("SELECT sku FROM pos_products").toString(), QStringLiteral("K80X45"));
    QCOMPARE(stockOf(paper), 105);
  }

  // An invoice is the one the register holds when both carry the tax authority's code
  // and it is equal, else when series, number, total and day are; an invoice the shop
  // issued from a sale is recognised when the portal (or a file) brings it back.
  void eachInvoiceIsStoredOnce_data() {
    QTest::addColumn<Import>("how");
    QTest::addColumn<QString>("first");  // "issued", or the import of `firstInvoice` itself
    QTest::addColumn<QByteArray>("firstCode");
    QTest::addColumn<QByteArray>("firstNumber");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<bool>("stored");
    const QList<std::pair<const char*, Import>> imports{
        {"file", Import::File}, {"portal", Import::Portal}, {"server", Import::Server}};
    for (const auto& [name, how] : imports) {
      const QString n = QString::fromLatin1(name);
      QTest::newRow(qPrintable(n + ": issued, then fetched")) << how << "issued" << QByteArray("M-CQT-1")
                                                              << QByteArray() << QByteArray("M-CQT-1")
                                                              << QByteArray("7") << false;
      QTest::newRow(qPrintable(n + ": issued without a tax authority's code, then fetched"))
          << how << "issued" << QByteArray() << QByteArray() << QByteArray() << QByteArray("7") << false;
      QTest::newRow(qPrintable(n + ": another number of the issued series")) << how << "issued" << QByteArray()
                                                                             << QByteArray() << QByteArray()
                                                                             << QByteArray("8") << true;
      QTest::newRow(qPrintable(n + ": the same file twice")) << how << "import" << QByteArray("M-CQT-1")
                                                             << QByteArray("7") << QByteArray("M-CQT-1")
                                                             << QByteArray("7") << false;
      QTest::newRow(qPrintable(n + ": the same file twice, no code")) << how << "import" << QByteArray()
                                                                      << QByteArray("7") << QByteArray()
                                                                      << QByteArray("0000007") << false;
      QTest::newRow(qPrintable(n + ": two numbers, one day and amount"))
          << how << "import" << QByteArray() << QByteArray("7") << QByteArray() << QByteArray("8") << true;
      QTest::newRow(qPrintable(n + ": two codes, one series, number, day and amount"))
          << how << "import" << QByteArray("M-CQT-1") << QByteArray("7") << QByteArray("M-CQT-2")
          << QByteArray("7") << true;
    }
  }
  void eachInvoiceIsStoredOnce() {
    QFETCH(Import, how);
    QFETCH(QString, first);
    QFETCH(QByteArray, firstCode);
    QFETCH(QByteArray, firstNumber);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, number);
    QFETCH(bool, stored);
    TestEnv env;
    env.setSetting("company_tax_code", QString::fromLatin1(kShop));
    handMade(QStringLiteral("Ốp lưng"), QStringLiteral("OP1"), 250, 50);

    Invoice invoice;
    invoice.goods = {{"OP1", "Ốp lưng", "2", "500"}};
    invoice.number = number;
    invoice.code = code;
    if (first == QLatin1String("issued")) {
      invoice.seller = kShop;
      invoice.date = issueSale(1000, firstCode);
    } else {
      Invoice earlier = invoice;
      earlier.number = firstNumber;
      earlier.code = firstCode;
      const NotifyBack once = importInvoice(how, env, earlier);
      QVERIFY2(once.status, qPrintable(once.message));
    }
    const QList<int> before = holdings();

    const NotifyBack result = importInvoice(how, env, invoice);
    QCOMPARE(result.status, stored);
    if (!stored) {
      QCOMPARE(result.message, kPresent);
      // No second invoice, sale, line, customer, product or stock.
      QCOMPARE(holdings(), before);
      return;
    }
    QCOMPARE(count("pos_bills"), before[0] + 1);
    // A purchase's goods reach the stock.
    if (invoice.seller != kShop) QCOMPARE(holdings().last(), before.last() + 2);
  }

  // The rule on the server's copies and on amounts. The server dates its reading by the
  // day it read the file ("created_at") and states the day of issue apart
  // ("invoice_created"); totals count in whole đồng, as printed (a sale keeps 490,000.4,
  // the invoice states 490,000); a record of the server's list that is a stored invoice is
  // that row, which takes the record's server id and keeps its customer; one that is not
  // is filed under its day of issue.
  void theServersCopiesAndWholeDong_data() {
    QTest::addColumn<Copy>("first");
    QTest::addColumn<Copy>("then");
    QTest::addColumn<bool>("same");
    const QByteArray week = "2026-03-09";
    QTest::newRow("file, then the server's copy read a week later")
        << Copy{.how = Import::File} << Copy{.how = Import::Server, .readOn = week} << true;
    QTest::newRow("the server's copy read a week later, then the file")
        << Copy{.how = Import::Server, .readOn = week} << Copy{.how = Import::File} << true;
    QTest::newRow("file, then the server's undated copy read that day")
        << Copy{.how = Import::File} << Copy{.how = Import::Server, .dated = false} << true;
    QTest::newRow("issued at 490,000.4, the portal's 490,000") << Copy::issued(490000.4) << Copy{.how = Import::Portal} << true;
    QTest::newRow("file at 490,000.4, the server's 490,000")
        << Copy{.how = Import::File, .total = 490000.4} << Copy{.how = Import::Server} << true;
    QTest::newRow("issued at 490,000, the portal's 490,001")
        << Copy::issued(490000) << Copy{.how = Import::Portal, .total = 490001} << false;
    QTest::newRow("file, then the list's record of it") << Copy{.how = Import::File} << Copy{.how = Import::List} << true;
    QTest::newRow("file, then the list's record read a week later")
        << Copy{.how = Import::File} << Copy{.how = Import::List, .readOn = week} << true;
    QTest::newRow("issued at 490,000.4, the list's 490,000") << Copy::issued(490000.4) << Copy{.how = Import::List} << true;
    QTest::newRow("the list's record, then the same record read a week later")
        << Copy{.how = Import::List} << Copy{.how = Import::List, .readOn = week} << true;
    QTest::newRow("file, then the list's record of another number")
        << Copy{.how = Import::File} << Copy{.how = Import::List, .number = "8"} << false;
    // A record the shop does not hold, synced twice.
    const Copy readLater{.how = Import::List, .readOn = kReadLater};
    QTest::newRow("the list's record read days after its issue, twice") << readLater << readLater << true;
    Copy undated = readLater;
    undated.dated = false;
    QTest::newRow("the list's undated record, twice") << undated << undated << true;
  }
  void theServersCopiesAndWholeDong() {
    QFETCH(Copy, first);
    QFETCH(Copy, then);
    QFETCH(bool, same);
    TestEnv env;
    env.setSetting("company_tax_code", QString::fromLatin1(kShop));
    handMade(QStringLiteral("Ốp lưng"), QStringLiteral("OP1"), 250, 50);

    Invoice invoice;
    if (!first.how) {
      invoice.seller = kShop;
      invoice.date = issueSale(first.total, {});
    } else {
      const NotifyBack once = importInvoice(*first.how, env, first.of(invoice));
      QVERIFY2(once.status, qPrintable(once.message));
    }
    const QList<int> before = holdings();
    // What the shop's row holds of its own: the day the register lists and sums it by,
    // what it is called, its amounts, status and customer.
    auto own = [] {
      return Sql::select("SELECT created_at, date, name, total, final_total, status, guest_id FROM pos_bills");
    };
    const auto kept = own();
    if (first.how == Import::List) {
      // A record the shop did not hold is filed under the day of issue it states, in the
      // forms the other imports store; without one, under the server's day.
      QCOMPARE(Sql::scalar("SELECT created_at || ' | ' || date FROM pos_bills").toString(),
               first.dated ? QString("2026-03-02 16:45:00 | 2026-03-02") : QString("2026-03-05 08:30:00 | 2026-03-05"));
    }

    const NotifyBack result = importInvoice(*then.how, env, then.of(invoice));
    if (!same) {
      QVERIFY2(result.status, qPrintable(result.message));
      QCOMPARE(count("pos_bills"), before[0] + 1);
      return;
    }
    // No second invoice, sale, line, customer, product or stock.
    QCOMPARE(holdings(), before);
    if (then.how == Import::List) {
      QVERIFY2(result.status, qPrintable(result.message));
      QCOMPARE(Sql::scalar("SELECT id_backend FROM pos_bills").toInt(), 77);
      QCOMPARE(own(), kept);
      // Every later sync finds the row by that server id and changes nothing.
      const NotifyBack again = importInvoice(*then.how, env, then.of(invoice));
      QVERIFY2(again.status, qPrintable(again.message));
      QCOMPARE(holdings(), before);
      QCOMPARE(own(), kept);
    } else {
      QCOMPARE(result.message, kPresent);
    }
  }

  // Goods given free: the provider writes no price or the list price, and the amount 0.
  // The gift goes onto the shop's own variant (a new product's onto one bought at 0), and
  // the sale's lines add up to the invoice's amount before tax.
  void giftLinesImportWithTheirInvoice_data() {
    QTest::addColumn<Import>("how");
    QTest::addColumn<QByteArray>("price");
    QTest::newRow("file, no price") << Import::File << QByteArray("0");
    QTest::newRow("file, list price") << Import::File << QByteArray("15000");
    QTest::newRow("portal, no price") << Import::Portal << QByteArray("0");
    QTest::newRow("portal, list price") << Import::Portal << QByteArray("15000");
  }
  void giftLinesImportWithTheirInvoice() {
    QFETCH(Import, how);
    QFETCH(QByteArray, price);
    TestEnv env;
    env.setSetting("company_tax_code", QString::fromLatin1(kShop));
    const qint64 bag = handMade(QStringLiteral("Túi đựng tai nghe"), QStringLiteral("TUI"), 9000, 1);
    Invoice invoice;
    invoice.goods = {{"TN-01", "Tai nghe", "4", "250000"},
                     {"TUI", "Túi đựng tai nghe (khuyến mại)", "4", price, "2", "0"},
                     {"KEO", "Keo dán màn hình (khuyến mại)", "2", price, "2", "0"}};
    const NotifyBack result = importInvoice(how, env, invoice);
    QVERIFY2(result.status, qPrintable(result.message));

    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_product_variants WHERE product_id = ?", {bag}).toInt(), 1);
    QCOMPARE(stockOf(bag), 5);
    const auto glue = Sql::selectOne(
        "SELECT v.price_in, m.quantity FROM pos_products p JOIN pos_product_variants v ON v.product_id = p.id "
        "JOIN pos_inventory_movements m ON m.variant_id = v.id WHERE p.sku = 'KEO'");
    QVERIFY(glue);
    QCOMPARE(glue->value("price_in").toDouble(), 0.0);
    QCOMPARE(glue->value("quantity").toInt(), 2);
    if (how == Import::Portal) {
      QCOMPARE(Sql::scalar("SELECT group_concat(l) FROM (SELECT quantity || 'x' || price AS l FROM pos_cart_items "
                           "ORDER BY id)").toString(),
               QStringLiteral("4x250000.0,4x0.0,2x0.0"));
      QCOMPARE(Sql::scalar("SELECT sum(quantity * price) FROM pos_cart_items").toDouble(), invoice.total());
      QCOMPARE(Sql::scalar("SELECT total FROM pos_carts").toDouble(), invoice.total());
    }
  }
};

POS_TEST(InvoiceImportsTest)
#include "invoice_imports_test.moc"
