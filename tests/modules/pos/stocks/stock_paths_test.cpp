#include <QDir>
#include <QFile>
#include <QTest>

#include "config/async.h"
#include "config/database_helper.h"
#include "config/json.h"
#include "config/sql.h"
#include "modules/pos/bills/viewmodels/import_file_view_model.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"
#include "modules/pos/bills/viewmodels/xml_import_view_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/add_cart_view_model.h"
#include "modules/pos/carts/viewmodels/give_back_view_model.h"
#include "modules/pos/pos/services/sell_search.h"
#include "modules/pos/prints/viewmodels/print_product_label_view_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "modules/pos/products/viewmodels/add_product_view_model.h"
#include "modules/pos/products/viewmodels/list_product_view_model.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/services/inventory_service.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

const QString kShopTaxCode = QStringLiteral("0202");

// Every place that shows a variant's stock, as the shop keeper reads it there.
QMap<QString, int> readingsOf(qint64 productId, qint64 variantId) {
  QMap<QString, int> seen;
  const QList<ProductModel> listed = ListProductViewModel::fillPage({*ProductModel::find(productId)});
  for (const ProductVariantModel& v : listed.first().variants)
    if (v.id == variantId) seen["product list"] = v.stockQuantity.value_or(-999);
  QSqlDatabase db = DatabaseHelper::instance().database();
  const QList<ProductModel> found = SellSearch::enrich(db, {productId});
  for (const ProductVariantModel& v : found.first().variants)
    if (v.id == variantId) seen["till results"] = v.stockQuantity.value_or(-999);
  // The check names the stock it found when a line asks for more than any shop holds.
  seen["till stock check"] =
      InventoryService::checkStock({{.productId = productId, .variantId = variantId, .quantity = 1000000}})
          .quantity.value_or(-999);
  int rows = 0;
  for (const InventoryMovementModel& row : InventoryMovementModel::getPage(1))
    if (row.variantId == variantId) rows += row.quantity;
  seen["stock list"] = rows;
  for (const InventoryMovementModel& row : InventoryMovementModel::getAlertStocks())
    if (row.variantId == variantId) seen["low-stock list"] = row.quantity;
  const auto first = InventoryMovementModel::findByVariantId(variantId);
  seen["findByVariantId"] = first ? first->quantity : 0;
  for (const PrintItemModel& label : PrintProductLabelViewModel::linesForProduct(productId))
    if (label.variantId == variantId) seen["label sheet"] = label.quantity;
  for (const StockItemModel& line : stocks::AddViewModel::linesOfProduct(productId, true))
    if (line.variantId == variantId) seen["entry screen"] = line.quantity;
  return seen;
}

// Compares every reader of every variant of the product with the levels expected, and
// the stock summary with their sum.
void expectLevels(qint64 productId, const QMap<qint64, int>& levels, const QString& step) {
  int sum = 0;
  for (auto it = levels.begin(); it != levels.end(); ++it) {
    sum += it.value();
    const QMap<QString, int> seen = readingsOf(productId, it.key());
    // The low-stock list shows only variants with an alert quantity.
    const bool alerted = ProductVariantModel::find(it.key())->alertQuantity.value_or(0) > 0;
    QVERIFY2(seen.size() == (alerted ? 8 : 7), qPrintable(QStringList(seen.keys()).join(',')));
    for (auto reading = seen.begin(); reading != seen.end(); ++reading)
      QVERIFY2(reading.value() == it.value(), qPrintable(QStringLiteral("%1: variant %2, %3 shows %4, expected %5")
                                                            .arg(step)
                                                            .arg(it.key())
                                                            .arg(reading.key())
                                                            .arg(reading.value())
                                                            .arg(it.value())));
  }
  QCOMPARE(InventoryMovementModel::getTotalStats()["total_quantity"].toLongLong(), sum);
}

// The product "Ốp lưng" (OP1) made on the product form with one variant "Đen" (bought at
// 250, sold at 500, alert below 1000 so the low-stock list always shows it) and an
// opening stock of 5; the variant is known to the server as 77.
std::pair<qint64, qint64> openProduct() {
  AddProductViewModel form;
  ProductModel product(QStringLiteral("Ốp lưng"), QStringLiteral("OP1"));
  const NotifyBack saved = awaitFuture(form.saveData(product,
                                                     {{{"id", 0},
                                                       {"name", "Đen"},
                                                       {"priceIn", 250},
                                                       {"priceOut", 500},
                                                       {"alertQuantity", 1000},
                                                       {"stockQuantity", 5}}},
                                                     {}, false));
  if (!saved.status) qWarning() << saved.message << saved.catchError;
  const qint64 productId = Sql::scalar("SELECT id FROM pos_products WHERE sku = 'OP1'").toLongLong();
  const qint64 variantId = Sql::scalar("SELECT id FROM pos_product_variants WHERE product_id = ?", {productId}).toLongLong();
  Sql::exec("UPDATE pos_product_variants SET id_backend = 77 WHERE id = ?", {variantId});
  return {productId, variantId};
}

// An e-invoice of 10 × OP1 without VAT; `sellerTax` 0101 makes it a purchase of the shop
// (0202) at 250, 0202 the shop's own sale to 0101, whose line names what the till sold
// (the product and its variant, "Ốp lưng Đen") at the sale price 500.
QByteArray invoiceXml(const QByteArray& sellerTax, const QByteArray& number) {
  const bool sale = sellerTax == "0202";
  const QByteArray buyerTax = sale ? "0101" : "0202";
  const QByteArray line = sale ? "<THHDVu>Ốp lưng Đen</THHDVu><DVTinh>Chiếc</DVTinh><SLuong>10</SLuong><DGia>500</DGia>"
                                 "<ThTien>5000</ThTien>"
                               : "<THHDVu>Ốp lưng</THHDVu><DVTinh>Cái</DVTinh><SLuong>10</SLuong><DGia>250</DGia>"
                                 "<ThTien>2500</ThTien>";
  const QByteArray total = sale ? "5000" : "2500";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HDon><DLHDon><TTChung><PBan>2.1.0</PBan><KHMSHDon>1</KHMSHDon>"
         "<KHHDon>C26TAA</KHHDon><SHDon>" + number + "</SHDon><NLap>2026-12-01</NLap><HTTToan>TM</HTTToan></TTChung>"
         "<NDHDon><NBan><Ten>Bên bán</Ten><MST>" + sellerTax + "</MST></NBan><NMua><Ten>Bên mua</Ten><MST>" + buyerTax +
         "</MST></NMua><DSHHDVu><HHDVu><TChat>1</TChat><MHHDVu>OP1</MHHDVu>" + line + "<TSuat>0%</TSuat></HHDVu>"
         "</DSHHDVu><TToan><THTTLTSuat><LTSuat><TSuat>0%</TSuat><ThTien>" + total + "</ThTien><TThue>0</TThue>"
         "</LTSuat></THTTLTSuat><TgTCThue>" + total + "</TgTCThue><TgTThue>0</TgTThue><TgTTTBSo>" + total +
         "</TgTTTBSo></TToan></NDHDon></DLHDon></HDon>";
}

// ServerUploadUntyped: the server's answer names no direction ("type" absent).
enum class Path { StockEntry, FileImport, PortalImport, ServerUpload, ServerUploadUntyped };

// Books 10 × OP1 through one stock-in path; `sellerTax` as for invoiceXml.
NotifyBack buyTen(Path path, const TestEnv& env, qint64 productId, qint64 variantId,
                  const QByteArray& sellerTax = "0101") {
  switch (path) {
    case Path::StockEntry: {
      stocks::AddViewModel entry;
      QList<StockItemModel> lines = stocks::AddViewModel::linesOfProduct(productId, false);
      for (StockItemModel& line : lines) line.quantity = line.variantId == variantId ? 10 : 0;
      return awaitFuture(entry.saveStockItems(lines, false, false));
    }
    case Path::FileImport: {
      const NotifyBack parsed = ImportXmlViewModel::parseXml(invoiceXml(sellerTax, "101"));
      return ImportXmlViewModel::storeBill(kShopTaxCode, parsed.data.value<XmlInvoice>().map());
    }
    case Path::PortalImport: {
      const QString file = QDir(env.path()).filePath("invoice.xml");
      QFile out(file);
      out.open(QIODevice::WriteOnly | QIODevice::Truncate);
      out.write(invoiceXml(sellerTax, "102"));
      out.close();
      return XmlImportViewModel(kShopTaxCode).readInvoiceXml(file);
    }
    case Path::ServerUpload:
    case Path::ServerUploadUntyped: {
      const bool sale = sellerTax == "0202";
      Json data{{"invoice_number", "103"},
                {"seller", {{"ma_so_thue", sellerTax.toStdString()}, {"ten_nguoi_ban", "Bên bán"}}},
                {"buyer", {{"ten_nguoi_mua", "Bên mua"}}},
                {"created_at", "2026-12-01"},
                {"item_products", Json::array({{{"sku", "OP1"},
                                                {"name", sale ? "Ốp lưng Đen" : "Ốp lưng"},
                                                {"quantity", 10},
                                                {"price_in", 250},
                                                {"price", 500}}})}};
      if (path == Path::ServerUpload) data["type"] = sale ? "out" : "in";
      if (!bills::ImportFileViewModel::saveBill(kShopTaxCode, data)) return NotifyBack::fail(QStringLiteral("present"));
      return NotifyBack::ok(QStringLiteral("stored"));
    }
  }
  return NotifyBack::fail(QStringLiteral("no path"));
}

// A paid sale of `quantity` units of the variant at the till; its local id.
qint64 sell(qint64 productId, qint64 variantId, int quantity) {
  AddCartViewModel till;
  till.addProductVariantById(productId, variantId);
  CartItemModel line = till.items.first();
  line.totalStrockQuantity.reset();
  till.updateCartItemQuantity(line, quantity);
  const CartItemModel sold = till.items.first();
  const NotifyBack paid = till.saveCart(SaveCartRequest{.lines = till.items,
                                                        .paymentMethod = QStringLiteral("cash"),
                                                        .status = QStringLiteral("paid"),
                                                        .total = sold.total,
                                                        .finalTotal = sold.total,
                                                        .userId = 1});
  if (!paid.status) qWarning() << paid.message << paid.catchError;
  return paid.data.toLongLong();
}

void giveBack(qint64 cartId) {
  CartModel cart = *CartModel::find(cartId);
  GiveBackViewmodel returns;
  const NotifyBack back = returns.returnCart(cart);
  if (!back.status) qWarning() << back.message << back.catchError;
}

// A count on the entry screen in correction mode: the variant's level becomes `level`.
void count(qint64 productId, qint64 variantId, int level) {
  QList<StockItemModel> lines;
  for (StockItemModel line : stocks::AddViewModel::linesOfProduct(productId, true)) {
    if (line.variantId != variantId) continue;
    line.quantity = level;
    lines << line;
  }
  stocks::AddViewModel entry;
  const NotifyBack counted = awaitFuture(entry.saveStockItems(lines, true, false));
  if (!counted.status) qWarning() << counted.message << counted.catchError;
}

int rowsOf(qint64 variantId) {
  return Sql::scalar("SELECT count(*) FROM pos_inventory_movements WHERE variant_id = ?", {variantId}).toInt();
}

}  // namespace

// The stock adds up whichever way goods come in: every reader of a variant's stock shows
// one level after a purchase, a sale, its return and a count.
class StockPathsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void shopSequence_data() {
    QTest::addColumn<Path>("path");
    QTest::addColumn<bool>("newVariant");  // the path books onto a variant of its own
    QTest::newRow("stock entry") << Path::StockEntry << false;
    QTest::newRow("file import") << Path::FileImport << true;
    QTest::newRow("portal import") << Path::PortalImport << false;
    QTest::newRow("server upload") << Path::ServerUpload << true;
  }
  void shopSequence() {
    QFETCH(Path, path);
    QFETCH(bool, newVariant);
    TestEnv env;
    env.setSetting("company_tax_code", kShopTaxCode);
    const auto [productId, opened] = openProduct();
    expectLevels(productId, {{opened, 5}}, "open");

    const NotifyBack bought = buyTen(path, env, productId, opened);
    QVERIFY2(bought.status, qPrintable(bought.message));
    const qint64 variantId =
        newVariant ? Sql::scalar("SELECT max(id) FROM pos_product_variants WHERE product_id = ?", {productId}).toLongLong()
                   : opened;
    QCOMPARE(variantId != opened, newVariant);
    QMap<qint64, int> levels{{opened, 5}};
    const auto expect = [&](int level, const char* step) {
      levels[variantId] = level;
      expectLevels(productId, levels, step);
      QCOMPARE(rowsOf(variantId), 1);
    };
    expect(newVariant ? 10 : 15, "buy 10");
    // A variant the import matched stays the shop's own.
    const ProductVariantModel kept = *ProductVariantModel::find(opened);
    QCOMPARE(kept.name, QStringLiteral("Đen"));
    QCOMPARE(kept.price, 500.0);
    QCOMPARE(kept.alertQuantity, std::optional<qint64>(1000));
    QCOMPARE(kept.idBackend, std::optional<qint64>(77));

    const qint64 sale = sell(productId, variantId, 3);
    QVERIFY(sale > 0);
    expect(newVariant ? 7 : 12, "sell 3");
    giveBack(sale);
    expect(newVariant ? 10 : 15, "return");
    count(productId, variantId, 20);
    expect(20, "count 20");
  }

  // The shop's own sales invoice records the sale; its goods left through the till, so
  // no import books them again, and the catalogue stays as the shop keeps it: its lines
  // ("Ốp lưng Đen" at the sale price) neither rename the product nor add a variant. The
  // server upload tells the direction from the tax codes when its answer names none.
  void ownSalesInvoiceLeavesCatalogueAndStock_data() {
    QTest::addColumn<Path>("path");
    QTest::newRow("file import") << Path::FileImport;
    QTest::newRow("portal import") << Path::PortalImport;
    QTest::newRow("server upload") << Path::ServerUpload;
    QTest::newRow("server upload, no direction named") << Path::ServerUploadUntyped;
  }
  void ownSalesInvoiceLeavesCatalogueAndStock() {
    QFETCH(Path, path);
    TestEnv env;
    env.setSetting("company_tax_code", kShopTaxCode);
    const auto [productId, variantId] = openProduct();
    const auto catalogue = [] {
      return Sql::select("SELECT p.name, p.sku, p.unit_id, v.id, v.name AS variant, v.price_in, v.price FROM "
                         "pos_products p LEFT JOIN pos_product_variants v ON v.product_id = p.id ORDER BY v.id");
    };
    const QList<QVariantMap> kept = catalogue();
    const int units = Sql::scalar("SELECT count(*) FROM pos_units").toInt();
    const int history = Sql::scalar("SELECT count(*) FROM pos_inventory_logs").toInt();
    const NotifyBack stored = buyTen(path, env, productId, variantId, "0202");
    QVERIFY2(stored.status, qPrintable(stored.message));
    QCOMPARE(Sql::scalar("SELECT type FROM pos_bills").toString(), QStringLiteral("out"));
    QCOMPARE(catalogue(), kept);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_units").toInt(), units);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_inventory_movements").toInt(), 1);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_inventory_logs").toInt(), history);
    expectLevels(productId, {{variantId, 5}}, "own sale imported");
  }

  // A file that already holds two rows for one variant (a restored document, a peer's
  // download): the till sells from the row it checks, once, and a count sets every reader.
  void twoRowsOfOneVariant() {
    TestEnv env;
    const auto [productId, variantId] = openProduct();
    const qint64 second = Sql::insert("pos_inventory_movements", {{"product_id", productId},
                                                                  {"variant_id", variantId},
                                                                  {"id_backend", 900},
                                                                  {"quantity", 10}});
    const auto rows = [&] {
      return Sql::scalar("SELECT group_concat(quantity) FROM (SELECT quantity FROM pos_inventory_movements "
                         "WHERE variant_id = ? ORDER BY id)", {variantId}).toString();
    };
    const qint64 sale = sell(productId, variantId, 3);
    QCOMPARE(rows(), QStringLiteral("2,10"));
    giveBack(sale);
    QCOMPARE(rows(), QStringLiteral("5,10"));
    count(productId, variantId, 20);
    QCOMPARE(rows(), QStringLiteral("20,0"));
    QCOMPARE(Sql::scalar("SELECT id_backend FROM pos_inventory_movements WHERE id = ?", {second}).toInt(), 900);
    expectLevels(productId, {{variantId, 20}}, "count over two rows");
  }
};

POS_TEST(StockPathsTest)

#include "stock_paths_test.moc"
