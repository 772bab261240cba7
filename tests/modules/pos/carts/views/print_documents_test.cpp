/*
 * Drives the cart printing view models end to end and reads back what they write. Each test stores
 * sales through storeSale, asks CartPrintViewmodel or PrintAllViewmodel for a PDF or a picture,
 * and awaits the future it returns. It then pulls text, pages or font rows out of the file in the
 * invoices folder. init gives every test a fresh TestEnv and points SystemOpener at a script that
 * exits with 3, so each test can count how often the opener ran and with which path. The ledger
 * tests change the time filter first and only then await lastLoad, since the filter change is what
 * starts the load.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include "config/app_paths.h"
#include "config/async.h"
#include "config/sql.h"
#include "config/system_opener.h"
#include "modules/pos/carts/models/cart_item_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/cart_print_view_model.h"
#include "modules/pos/carts/viewmodels/print_all_view_model.h"
#include "modules/pos/carts/views/print_cart_view_image.h"
#include "modules/pos/guest/models/guest_model.h"
#include "support/pdf_text.h"
#include "support/stand_in_script.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// One sale line as storeSale writes it; discount defaults to 0, so a line listed without one
// carries no discount.
struct Line {
  QString name;
  double price;
  int quantity;
  QString unit;  // null: the line has no unit name
  double discount = 0;
};

// The cart's quantity is the number of lines and its grand sum is total plus vatAmount, e.g.
// 200000 + 20000 = 220000, the figure the first receipt expects; the cart is saved before the
// lines because each line needs its id.
CartModel storeSale(const QString& status, double total, double vatPercent, double vatAmount, const QString& createdAt,
                    const QList<Line>& lines, std::optional<qint64> guestId = std::nullopt) {
  CartModel cart(QStringLiteral("Đơn"), guestId, lines.size(), status, 1, total + vatAmount, total, 0, vatAmount,
                 vatPercent, std::nullopt, createdAt);
  cart.paymentMethod = QStringLiteral("cash");
  CartModel::save(cart);
  for (const Line& l : lines) {
    CartItemModel item({.cartId = *cart.id,
                        .name = l.name,
                        .quantity = l.quantity,
                        .unitName = l.unit.isNull() ? RecordValue::OptText() : RecordValue::OptText(l.unit),
                        .price = l.price,
                        .discount = l.discount});
    // Each line goes in under the id that CartModel::save has just given the cart.
    CartItemModel::save(*cart.id, false, item);
  }
  return cart;
}

// Every receipt, picture and ledger the tests check is looked for under this folder of the app
// support directory.
QString invoices() { return AppPaths::appSupportDir() + "/invoices"; }

}  // namespace

class PrintDocumentsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestEnv> env;
  // Logs each run's argument list as "[args]" followed by a "--" line, which is what the argsLog
  // comparisons spell out.
  std::unique_ptr<StandInScript> opener;

 private Q_SLOTS:
  void init() {
    env = std::make_unique<TestEnv>();
    // The opener always exits with 3, yet the printing tests still expect a successful result, so
    // a failing opener does not fail the print.
    opener = std::make_unique<StandInScript>(env->path("bin"), "opener", "exit 3");
    SystemOpener::setProgram(opener->path());
  }
  void cleanup() {
    // The program is cleared before the script object is released, so SystemOpener is not left
    // pointing at it.
    SystemOpener::setProgram(QString());
    opener.reset();
    env.reset();
  }

  // With a customer, a discount column and a currency set, all of these appear; the row figure
  // 110,000 is 2 × (60,000 − 5,000), so the discount counts per unit.
  void receiptWithCustomerAndDiscountColumn() {
    env->setSetting("company_name", "Cửa hàng Minh Anh");
    env->setSetting("company_bank_name", "Vietcombank");
    env->setSetting("currency", "VND");
    env->setSetting("show_discount_column", "1");
    GuestModel guest(QStringLiteral("Nguyễn Văn Bình"));
    guest.phone = QStringLiteral("0901234567");
    guest = GuestModel::save(guest);
    const CartModel cart = storeSale("paid", 200000, 10, 20000, "2025-03-07 14:05:00",
                                     {{"Ốp lưng iPhone", 60000, 2, "cái", 5000}, {"Dán cường lực", 90000, 1, QString()}},
                                     guest.id);
    CartPrintViewmodel vm;
    // view returns a future; its data holds the written file's path, named after the cart id.
    const NotifyBack result = awaitFuture(vm.view(cart, "pdf"));
    const QString path = invoices() + QStringLiteral("/invoice_%1.pdf").arg(*cart.id);
    QVERIFY2(result.status, qPrintable(result.catchError));
    QCOMPARE(result.data.toString(), path);
    const QString text = PdfText::text(path).simplified();
    for (const QString expected :
         {"HÓA ĐƠN BÁN HÀNG", "Ngày 07 tháng 03 năm 2025", "Ký hiệu:", "HD-01", "Cửa hàng Minh Anh", "Vietcombank",
          "Nguyễn Văn Bình", "0901234567", "Tiền mặt", "Giảm giá", "5,000", "Ốp lưng iPhone", "2 cái", "110,000",
          "VAT (10.0%)", "20,000 VND", "220,000 VND", "Số tiền viết bằng chữ: Hai trăm hai mươi nghìn đồng.",
          "Người mua hàng", "Người bán hàng"})
      QVERIFY2(text.contains(expected), qPrintable(expected + " in " + text));
    // The opener ran once, with the PDF's path as its only argument.
    QCOMPARE(opener->argsLog(), "[" + path + "]\n--\n");
  }

  // Tax off: no VAT was charged, so none is printed and the rows add up.
  void receiptWithoutCustomerOrDiscountColumn() {
    // The stored percent is 10 but the amount is 0, and the receipt prints "VAT (0.0%) 0", so the
    // printed percent does not come from the stored percent.
    const CartModel cart = storeSale("paid", 150000, 10, 0, "2025-03-07 14:05:00", {{"Sạc nhanh", 150000, 1, "cái"}});
    CartPrintViewmodel vm;
    QVERIFY(awaitFuture(vm.view(cart, "pdf")).status);
    const QString text = PdfText::text(invoices() + QStringLiteral("/invoice_%1.pdf").arg(*cart.id)).simplified();
    QVERIFY2(text.contains("VAT (0.0%) 0"), qPrintable(text));
    // With no show_discount_column, no customer and no currency setting, the discount header, the
    // buyer line and every "VND" are gone, while the payment and bank labels stay.
    QVERIFY(!text.contains("Giảm giá"));
    QVERIFY(!text.contains("Người mua hàng:"));
    QVERIFY(text.contains("Hình thức thanh toán"));
    QVERIFY(text.contains("Tên ngân hàng"));
    QVERIFY(!text.contains("VND"));
  }

  // The words name the sum the figure prints, rounded as the figure is (the fraction of
  // a VAT amount, a half); the amount-in-words helper itself still cuts a fraction off.
  void receiptWordsNameItsFigure_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("vatPercent");
    QTest::addColumn<double>("vatAmount");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("words");
    // 46,296 + 3,703.68 = 49,999.68, printed as 50,000, and the words name fifty thousand rather
    // than cutting the sum down to 49,999.
    QTest::newRow("46,296 + 8 % VAT") << 46296.0 << 8.0 << 3703.68 << "50,000" << "Năm mươi nghìn đồng.";
    // 1,999.5 rounds up to 2,000, and the words follow the printed figure.
    QTest::newRow("a half") << 1999.5 << 0.0 << 0.0 << "2,000" << "Hai nghìn đồng.";
  }
  void receiptWordsNameItsFigure() {
    QFETCH(double, total);
    QFETCH(double, vatPercent);
    QFETCH(double, vatAmount);
    QFETCH(QString, figure);
    QFETCH(QString, words);
    const CartModel cart = storeSale("paid", total, vatPercent, vatAmount, "2025-03-07 14:05:00",
                                     {{"Giấy nhiệt 80x45", total, 1, "cuộn"}});
    CartPrintViewmodel vm;
    QVERIFY(awaitFuture(vm.view(cart, "pdf")).status);
    const QString text = PdfText::text(invoices() + QStringLiteral("/invoice_%1.pdf").arg(*cart.id)).simplified();
    QVERIFY2(text.contains("Tổng thanh toán " + figure), qPrintable(text));
    QVERIFY2(text.contains("Số tiền viết bằng chữ: " + words), qPrintable(text));
  }

  // A long sale flows over pages with the footer on each; printing again rewrites the one
  // file; only the asset faces are embedded.
  void manyLinesTwice() {
    QList<Line> lines;
    // Seventy lines at 1,000 each make 70,000, which is enough to run past one page.
    for (int i = 1; i <= 70; ++i) lines << Line{QStringLiteral("Linh kiện số %1").arg(i), 1000, 1, "cái"};
    const CartModel cart = storeSale("paid", 70000, 0, 0, "2025-03-07 14:05:00", lines);
    CartPrintViewmodel vm;
    QVERIFY(awaitFuture(vm.view(cart, "pdf")).status);
    // A second print of the same cart must leave one file, not two, while the opener runs both
    // times.
    QVERIFY(awaitFuture(vm.view(cart, "pdf")).status);
    QCOMPARE(QDir(invoices()).entryList(QDir::Files), QStringList{QStringLiteral("invoice_%1.pdf").arg(*cart.id)});
    const QString path = invoices() + QStringLiteral("/invoice_%1.pdf").arg(*cart.id);
    const QStringList pages = PdfText::pages(path);
    QVERIFY(pages.size() >= 2);
    for (const QString& page : pages) QVERIFY(page.contains("Hóa đơn được tạo từ hệ thống Korbi Community"));
    QVERIFY(pages.last().contains("Linh kiện số 70"));
    // Each embedded font row has an optional subset prefix, the Regular or Bold asset face, CID
    // TrueType with Identity-H, and "yes" for embedded.
    for (const QString& row : PdfText::fonts(path))
      QVERIFY2(row.contains(QRegularExpression("^(\\w+\\+)?Roboto-(Regular|Bold)\\s+CID TrueType\\s+Identity-H\\s+yes")),
               qPrintable(row));
    QCOMPARE(opener->runs(), 2);
  }

  // Every failure ends in a failed result with nothing written or opened.
  void failuresOpenNothing() {
    // A cart that was never saved has no id, so its print fails before anything is written.
    CartModel unsaved(QStringLiteral("x"), std::nullopt, 1, QStringLiteral("paid"), 1, 10, 10, 0, 0, 0);
    CartPrintViewmodel vm;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^❌ print error: "));
    QVERIFY(!awaitFuture(vm.view(unsaved, "pdf")).status);
    const CartModel cart = storeSale("paid", 10, 0, 0, "2025-03-07 14:05:00", {{"a", 10, 1, "cái"}});
    // Pointing the data folder at a place with no assets makes the font load fail for both PDF and
    // picture; the unknown "mail" kind fails as well, and logs no font message.
    AppPaths::setDataDir(env->path("no-assets"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^❌ print error: .*font"));
    QVERIFY(!awaitFuture(vm.view(cart, "pdf")).status);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^❌ print error: .*font"));
    QVERIFY(!awaitFuture(vm.view(cart, "image")).status);
    QVERIFY(!awaitFuture(vm.view(cart, "mail")).status);
    // Not one of the four failures left a file behind or ran the opener.
    QCOMPARE(QDir(invoices()).entryList(QDir::Files), QStringList());
    QCOMPARE(opener->runs(), 0);
  }

  void pictureName_data() {
    QTest::addColumn<QString>("name");  // null: no customer
    QTest::addColumn<QString>("expected");
    // A null name means no customer, and a name of only blanks counts the same way.
    QTest::newRow("no customer") << QString() << "invoice_43_no_guest.png";
    QTest::newRow("accented") << "Cửa hàng Bình Minh" << "invoice_43_cua hang binh minh.png";
    // Each slash, backslash, reserved character and control character becomes one underscore,
    // accents are dropped, the text is lowercased and the dots are kept: ten such characters after
    // "Bình" give ten underscores.
    QTest::newRow("path characters") << "../Bình/\\:*?\"<>|\x01" << "invoice_43_.._binh__________.png";
    QTest::newRow("blank name") << "   " << "invoice_43_no_guest.png";
    // A name of 300 characters is cut to 80 in the file name.
    QTest::newRow("long") << QString(300, 'a') << "invoice_43_" + QString(80, 'a') + ".png";
  }
  void pictureName() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // A null name turns into no customer at all, while a blank name still makes a GuestModel.
    const std::optional<GuestModel> customer = name.isNull() ? std::nullopt : std::optional(GuestModel(name));
    QCOMPARE(PrintCartViewImage::fileName(43, customer), expected);
  }

  // The picture lands in the invoices folder, 794 logical pixels wide; the folder is opened.
  void picture() {
    // The slash in this name comes out as an underscore in the picture's file name.
    GuestModel guest = GuestModel::save(GuestModel(QStringLiteral("Trần/Thị Hoa")));
    QList<Line> lines;
    for (int i = 1; i <= 40; ++i) lines << Line{QStringLiteral("Ốp lưng %1").arg(i), 1000, 1, "cái"};
    const CartModel cart = storeSale("paid", 40000, 10, 4000, "2025-03-07 14:05:00", lines, guest.id);
    CartPrintViewmodel vm;
    const NotifyBack result = awaitFuture(vm.view(cart, "image"));
    QVERIFY2(result.status, qPrintable(result.catchError));
    const QString path = invoices() + QStringLiteral("/invoice_%1_tran_thi hoa.png").arg(*cart.id);
    QCOMPARE(result.data.toString(), path);
    QImage image(path);
    // The width in device pixels is the logical width times kPixelRatio, rounded.
    QCOMPARE(image.width(), qRound(PrintCartViewImage::kWidth * PrintCartViewImage::kPixelRatio));
    // At least 20 logical pixels per row for 40 rows, so every line was drawn and not cut off.
    QVERIFY(image.height() > 40 * 20 * PrintCartViewImage::kPixelRatio);
    // For a picture the opener gets the invoices folder, not the file.
    QCOMPARE(opener->argsLog(), "[" + invoices() + "]\n--\n");
  }

  void ledgerOfARange() {
    env->setSetting("company_name", "Cửa hàng Minh Anh");
    env->setSetting("company_address", "12 Lê Lợi, Huế");
    env->setSetting("currency", "VND");
    // Only sales that are paid and fall inside the chosen months count: the ones just before and
    // just after the range, the draft and the returned one all stay out.
    storeSale("paid", 100, 0, 0, "2025-02-28 23:00:00", {{"Tháng hai", 100, 1, "cái"}});
    QList<Line> many;
    for (int i = 1; i <= 60; ++i) many << Line{QStringLiteral("Dòng %1").arg(i), 1000, 1, "cái"};
    storeSale("paid", 60000, 10, 6000, "2025-03-01 08:00:00", many);
    storeSale("draft", 500, 0, 0, "2025-04-02 10:00:00", {{"Nháp", 500, 1, "cái"}});
    storeSale("returned", 700, 0, 0, "2025-04-02 10:00:00", {{"Trả lại", 700, 1, "cái"}});
    // This sale's total is 2,000 even though its line reads 2 × 2,000, and the ledger's total of
    // 68,000 is 60,000 + 6,000 VAT + 2,000, so it adds the sales' grand sums.
    storeSale("paid", 2000, 0, 0, "2025-09-30 21:00:00", {{"Cuối kỳ", 2000, 2, QString()}});
    storeSale("paid", 100, 0, 0, "2025-10-01 00:00:00", {{"Tháng mười", 100, 1, "cái"}});

    PrintAllViewmodel vm;
    // The expected rows show this filter covering months 3 through 9 of the year.
    vm.setTimeFilterRange(9, 3, 2025);
    QCOMPARE(opener->runs(), 0);  // the load has not started yet
    // lastLoad hands back the future of the load the filter change started.
    const NotifyBack result = awaitFuture(vm.lastLoad());
    QVERIFY2(result.status, qPrintable(result.catchError));
    const QString path = invoices() + "/cart_list_items.pdf";
    QCOMPARE(result.data.toString(), path);
    QCOMPARE(opener->argsLog(), "[" + path + "]\n--\n");
    const QStringList pages = PdfText::pages(path);
    QVERIFY(pages.size() >= 2);
    const QString all = pages.join('\n');
    for (const QString expected :
         {"SỔ CHI TIẾT DOANH THU BÁN HÀNG HÓA, DỊCH VỤ", "Mẫu số S1a-HKD", "(Kèm theo Thông tư số 152/2025/TT-BTC",
          "ngày 31 tháng 12 năm 2025 của Bộ trưởng", "Bộ Tài chính)", "Địa điểm kinh doanh: 12 Lê Lợi, Huế",
          "Kỳ tính thuế: ...............................", "Cửa hàng Minh Anh", "Dòng 1", "Dòng 60", "Cuối kỳ",
          "30/09", "01/03", "Tổng cộng", "68,000 VND", "NGƯỜI ĐẠI DIỆN KINH DOANH"})
      QVERIFY2(all.contains(expected), qPrintable(expected));
    for (const QString absent : {"Tháng hai", "Nháp", "Trả lại", "Tháng mười"}) QVERIFY(!all.contains(absent));
    // Sales come in time order, so the lines of the earlier sale print before the later one.
    QVERIFY(all.indexOf("Dòng 60") < all.indexOf("Cuối kỳ"));
    // The form's heading is printed only on the first page.
    QVERIFY(!pages[1].contains("SỔ CHI TIẾT"));
    for (const QString& page : pages) QVERIFY(page.contains("Hóa đơn được tạo từ hệ thống Korbi Community"));
    // Drawn on a worker, still with the asset faces only.
    const QStringList fonts = PdfText::fonts(path);
    // Exactly the two asset faces are embedded, Regular and Bold.
    QCOMPARE(fonts.size(), 2);
    for (const QString& row : fonts) QVERIFY2(row.contains(QRegularExpression("^(\\w+\\+)?Roboto-(Regular|Bold)\\s")), qPrintable(row));
  }

  void ledgerOfAMonthAndOfAnEmptyPeriod() {
    storeSale("paid", 100, 0, 0, "2025-03-15 10:00:00", {{"Giữa tháng ba", 100, 1, "cái"}});
    storeSale("paid", 100, 0, 0, "2024-03-15 10:00:00", {{"Năm trước", 100, 1, "cái"}});
    PrintAllViewmodel vm;
    // A month and a year with no date: only that month of that year, not the same month a year
    // earlier.
    vm.setTimeFilter(QString(), 3, 2025);
    QVERIFY(awaitFuture(vm.lastLoad()).status);
    QString text = PdfText::text(invoices() + "/cart_list_items.pdf");
    QVERIFY(text.contains("Giữa tháng ba"));
    QVERIFY(!text.contains("Năm trước"));

    // Two choices in a row: the second ledger is written after the first, never beside it.
    vm.setTimeFilter(QString(), std::nullopt, 2025);
    vm.setTimeFilter("2020-01-01", std::nullopt, std::nullopt);
    // lastLoad now follows the last choice, whose period has no sales.
    QVERIFY(awaitFuture(vm.lastLoad()).status);
    text = PdfText::text(invoices() + "/cart_list_items.pdf").simplified();
    // An empty period still gets a ledger whose total reads 0.
    QVERIFY2(text.contains(QRegularExpression("Tổng cộng.* 0 ")), qPrintable(text));
    QVERIFY(!text.contains("Giữa tháng ba"));
    QCOMPARE(opener->runs(), 3);
  }

  // The month's sales are read on a worker with its own connection: a sale the till has
  // not committed yet is not in it, and the window does not wait for the read.
  void ledgerIsReadOnAWorker() {
    storeSale("paid", 100, 0, 0, "2025-03-15 10:00:00", {{"Đã lưu", 100, 1, "cái"}});
    PrintAllViewmodel vm;
    // This transaction stays open on the test's own connection while the ledger is read, and is
    // committed only after the load ends.
    SqlTransaction open;
    storeSale("paid", 100, 0, 0, "2025-03-16 10:00:00", {{"Chưa lưu", 100, 1, "cái"}});
    vm.setTimeFilter(QString(), 3, 2025);
    QVERIFY(awaitFuture(vm.lastLoad()).status);
    open.commit();
    const QString text = PdfText::text(invoices() + "/cart_list_items.pdf");
    QVERIFY(text.contains("Đã lưu"));
    QVERIFY(!text.contains("Chưa lưu"));
    // Once the future has finished, the view model no longer reports loading.
    QVERIFY(!vm.isLoading());
  }

  // A query that fails is not a period without sales: no ledger is written or opened.
  void ledgerOfAFailingQuery() {
    // With the carts table renamed, the ledger query fails.
    Sql::exec("ALTER TABLE pos_carts RENAME TO pos_carts_gone");
    PrintAllViewmodel vm;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^❌ loadDatas error: .+"));
    vm.setTimeFilter(QString(), std::nullopt, std::nullopt);
    QVERIFY(!awaitFuture(vm.lastLoad()).status);
    QVERIFY(!QFile::exists(invoices() + "/cart_list_items.pdf"));
    QCOMPARE(opener->runs(), 0);
    QVERIFY(!vm.isLoading());
  }

  // A ledger that cannot be written (the folder's place is taken by a file) opens nothing.
  void ledgerThatCannotBeWritten() {
    storeSale("paid", 100, 0, 0, "2025-03-15 10:00:00", {{"Ốp lưng", 100, 1, "cái"}});
    // A plain file in the folder's place keeps the invoices folder from being created.
    QFile blocker(invoices());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PrintAllViewmodel vm;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^❌ loadDatas error: folder cannot be created"));
    vm.setTimeFilter(QString(), std::nullopt, std::nullopt);
    const NotifyBack result = awaitFuture(vm.lastLoad());
    QVERIFY(!result.status);
    QCOMPARE(opener->runs(), 0);
  }
};

POS_TEST(PrintDocumentsTest)
#include "print_documents_test.moc"
