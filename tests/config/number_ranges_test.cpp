/*
 * Feeds numbers from outside into each reader of the point-of-sale code, at and just past the
 * range of the value each becomes, and compares one result string per row. The data function gives
 * a reader name, an input and the expected outcome. The test function builds a fresh TestEnv,
 * fixes the clock, and dispatches on the reader name to one helper in the anonymous namespace.
 * That helper sets up rows, runs one path of the program and renders what was stored or refused as
 * text. The stock helpers mark a refusal whose message lacks kStockOutOfRange as unclear, so that
 * row fails.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "config/async.h"
#include "config/clock.h"
#include "config/json.h"
#include "config/sql.h"
#include "config/token_view.h"
#include "modules/pos/api/viewmodels/api_login_invoce_view_model.h"
#include "modules/pos/bills/viewmodels/xml_import_view_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/pos/services/cart_line_edit.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "modules/pos/stocks/models/inventory_movement_model.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "modules/users/services/account_requests.h"
#include "support/test_env.h"
#include "support/test_registry.h"

namespace {

// group_concat lists every quantity for the variant, so one row shows as "5" and two rows as
// "5,2"; a refused change shows as the untouched seed value.
QString stockOf(qint64 variantId) {
  return Sql::scalar(QStringLiteral("SELECT group_concat(quantity) FROM pos_inventory_movements WHERE variant_id = ?"),
                     {variantId})
      .toString();
}

// "a,b": the level 5 and what is added to it.
QPair<int, int> pairOf(const QString& input) {
  // QStringList::value gives an empty string for a missing part, which toInt turns into 0.
  const QStringList parts = input.split(QLatin1Char(','));
  return {parts.value(0).toInt(), parts.value(1).toInt()};
}

// Seeds one movement at level, then adds added through insertOrUpdate, which must fold it into the
// same row: 5 + 2147483642 gives 2147483647, the top of a 32-bit int, while 5 + 2147483643 must
// throw and leave 5.
QString stockSum(const QString& input) {
  const auto [level, added] = pairOf(input);
  Sql::insert(QStringLiteral("pos_inventory_movements"), {{"product_id", 1}, {"variant_id", 1}, {"quantity", level}});
  try {
    InventoryMovementModel::insertOrUpdate(InventoryMovementModel{.productId = 1, .variantId = 1, .quantity = added});
  } catch (const StockOutOfRange& e) {
    // A refusal whose text does not start with kStockOutOfRange is reported as "unclearly", so it
    // no longer matches the row's expected outcome.
    const bool told = QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(kStockOutOfRange));
    return QStringLiteral("refused%1, stock %2").arg(told ? QString() : QStringLiteral(" unclearly"), stockOf(1));
  }
  return stockOf(1);
}

// The stock entry in its add mode, on a level of 5.
QString stockEntry(const QString& input) {
  const auto [level, added] = pairOf(input);
  Sql::insert(QStringLiteral("pos_inventory_movements"), {{"product_id", 1}, {"variant_id", 1}, {"quantity", level}});
  stocks::AddViewModel vm;
  StockItemModel line;
  line.productId = 1;
  line.variantId = 1;
  line.quantity = added;
  // Saves the line through the view model's add path with both flags false; 5 + 2147483647 passes
  // the top of a 32-bit int, so the save must fail and leave the seed row at 5.
  const NotifyBack saved = awaitFuture(vm.saveStockItems({line}, false, false));
  if (saved.status) return stockOf(1);
  // Unlike stockSum, the message here only has to contain the constant, not start with it.
  const bool told = saved.message.contains(QString::fromUtf8(kStockOutOfRange));
  return QStringLiteral("refused%1, stock %2").arg(told ? QString() : QStringLiteral(" unclearly"), stockOf(1));
}

// Builds a small invoice document in which only the invoice number and the line quantity vary;
// every other field is fixed.
QByteArray portalInvoice(const QByteArray& number, const QByteArray& quantity) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HDon><DLHDon><TTChung><PBan>2.1.0</PBan><KHHDon>C25A</KHHDon>"
         "<SHDon>" + number + "</SHDon><NLap>2025-04-01</NLap><HTTToan>TM</HTTToan></TTChung><NDHDon>"
         "<NBan><Ten>Công ty A</Ten><MST>0101</MST></NBan><NMua><Ten>Shop B</Ten><MST>0202</MST></NMua>"
         "<DSHHDVu><HHDVu><MHHDVu>SP1</MHHDVu><THHDVu>Ốp</THHDVu><DVTinh>Cái</DVTinh><SLuong>" + quantity +
         "</SLuong><DGia>100</DGia></HHDVu></DSHHDVu><TToan><TgTCThue>100</TgTCThue></TToan></NDHDon></DLHDon></HDon>";
}

// The tax helper's download folder holding one invoice.
QString downloadFolder(const TestEnv& env, const QString& name, const QByteArray& invoice) {
  // Writes invoice.xml plus a JSON list whose single entry holds the folder's own path;
  // printDownloadedJson is given this folder.
  const QString folder = env.path(name);
  QDir().mkpath(folder);
  QFile xml(QDir(folder).filePath(QStringLiteral("invoice.xml")));
  xml.open(QIODevice::WriteOnly);
  xml.write(invoice);
  QFile list(QDir(folder).filePath(QStringLiteral("danh-sach-tai-ve.json")));
  list.open(QIODevice::WriteOnly);
  list.write(QByteArray::fromStdString(Json::array({Json{{"path", folder.toStdString()}}}).dump()));
  return folder;
}

// A folder import of an invoice bought onto the stock of 5 that an earlier invoice booked.
QString folderImport(const TestEnv& env, const QString& input) {
  // The view model gets 0202, a code the invoice also carries; the first import, of quantity 5,
  // sets the stock that the second one adds to.
  XmlImportViewModel vm(QStringLiteral("0202"));
  if (!vm.printDownloadedJson(downloadFolder(env, QStringLiteral("first"), portalInvoice("1", "5"))).status)
    return QStringLiteral("first invoice not stored");
  QString reported;
  // The callback keeps the failure message. 2147483642 onto 5 stores 2147483647 with two bills,
  // while 2147483647 onto 5 must be refused whole, leaving stock 5 and only the first bill.
  const NotifyBack result = vm.printDownloadedJson(downloadFolder(env, QStringLiteral("second"), portalInvoice("2", input.toUtf8())),
                                                   [&reported](const NotifyBack& failed) { reported = failed.message; });
  const QString stock = Sql::scalar(QStringLiteral("SELECT group_concat(quantity) FROM pos_inventory_movements")).toString();
  const QString bills = Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_bills")).toString();
  if (result.status) return QStringLiteral("stored, stock %1, bills %2").arg(stock, bills);
  const bool told = reported.startsWith(QString::fromUtf8(kStockOutOfRange));
  return QStringLiteral("refused%1, stock %2, bills %3").arg(told ? QString() : QStringLiteral(" unclearly: ") + reported, stock, bills);
}

// Token figures are worked out at 1000 s after the epoch.
QString fileToken(const QString& input) {
  // expiresAtFromAnswer adds expires_in to 1000: 9223372036854774807 reaches exactly the top of a
  // signed 64-bit value. Anything past it, a float like 1e300 or a quoted oversized number gives
  // 4600, which is 1000 plus 3600.
  return QString::number(TokenView::expiresAtFromAnswer(JsonUtil::parse("{\"expires_in\":" + input + "}"), 1000));
}

QString accountToken(const QString& input) {
  // tokenRecord takes its time from the fixed clock; dumping expires_at shows its JSON form, so
  // 60.5 keeps its fraction as 1060.5 and values past 64 bits give 4600.
  const Json record = AccountRequests::tokenRecord(JsonUtil::parse("{\"expires_in\":" + input + "}"));
  return QString::fromStdString(record["expires_at"].dump());
}

QString storedToken(const QString& input) {
  // expiresIn is expires_at minus 1000: the top value gives 9223372036854774807, while the bottom
  // value would drop below 64 bits and 1e300 cannot be held, so both give no remaining time and
  // count as expired.
  const QVariantMap view = TokenView::of(JsonUtil::parse("{\"expires_at\":" + input + "}"), 1000);
  const QString left = view["expiresIn"].isNull() ? QStringLiteral("none") : view["expiresIn"].toString();
  return left + (view["isExpired"].toBool() ? QStringLiteral(", expired") : QStringLiteral(", live"));
}

// The e-invoice login refuses a created_at and expires_in whose sum 64 bits cannot hold.
QString invoiceToken(const QString& input) {
  try {
    // created_at plus expires_in: 9223372036854774607 + 1200 is exactly the 64-bit top, one more
    // overflows, and that refusal arrives as std::invalid_argument.
    return QString::number(ApiLoginInvoceViewModel::tokenRecord(JsonUtil::parse(input), 1000)["expires_at"].get<qint64>());
  } catch (const std::invalid_argument&) {
    return QStringLiteral("refused");
  }
}

// A restore of one stock row (id 1) or one sale (id 1) over the same row holding 5 or 2.
QString restoreRow(const TestEnv& env, const char* table, const QString& input) {
  // Seeds the row that the backup overwrites: stock at 5 for pos_inventory_movements, otherwise a
  // cart row with quantity 2.
  const bool stock = qstrcmp(table, "pos_inventory_movements") == 0;
  if (stock)
    Sql::insert(QStringLiteral("pos_inventory_movements"), {{"id", 1}, {"product_id", 1}, {"variant_id", 1}, {"quantity", 5}});
  else
    Sql::insert(QStringLiteral("pos_carts"), {{"id", 1}, {"user_id", 1}, {"quantity", 2.0}});
  const QByteArray row = stock ? R"({"id":1,"product_id":1,"variant_id":1,"quantity":)" : R"({"id":1,"user_id":1,"quantity":)";
  const QString path = env.path(QStringLiteral("backup.json"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  // The backup holds one table with one row whose quantity is the raw input text, so 1e300 or
  // 2^64-1 reach the restore exactly as written.
  file.write("{\"tables\":{\"" + QByteArray(table) + "\":[" + row + input.toUtf8() + "}]}}");
  file.close();
  const NotifyBack result = awaitFuture(BackupViewmodel::handleRestore(path));
  // The figure is read back whether or not the restore worked, so a refusal must leave the seed
  // value. Stock accepts 2147483647 and refuses 2147483648; a sale quantity accepts 3000000000 but
  // refuses 1e300 and 2^64-1.
  const QString figure = stock ? QString::number(InventoryMovementModel::findByVariantId(1)->quantity)
                               : QString::number(CartModel::find(1)->quantity);
  return result.status ? figure : QStringLiteral("refused, kept %1").arg(figure);
}

// A stock row an older version left in the database.
QString storedStock(const QString& input) {
  // Inserts through raw SQL, past the model's checks, so reading back 3000000000 or 1e300 must
  // raise DatabaseError instead of giving a wrapped quantity.
  Sql::exec(QStringLiteral("INSERT INTO pos_inventory_movements (product_id, variant_id, quantity) VALUES (1, 1, %1)").arg(input));
  try {
    return QString::number(InventoryMovementModel::findByVariantId(1)->quantity);
  } catch (const DatabaseError&) {
    return QStringLiteral("bad data");
  }
}

// A member of a server answer read as text, and a whole number bound into a statement.
QString answerText(const QString& input) { return JsonUtil::text(JsonUtil::parse("{\"id\":" + input + "}"), "id"); }

QString boundWhole(const QString& input) {
  // Binds 2^64-1 as an unsigned 64-bit value; it comes back only as the nearest double,
  // 1.8446744073709552e+19, printed with 17 significant digits.
  const QVariant value = Sql::scalar(QStringLiteral("SELECT ?"), {QVariant::fromValue<qulonglong>(input.toULongLong())});
  return QString::number(value.toDouble(), 'g', 17);
}

// A new price typed into the till's line dialog for a line at 100 đồng.
QString typedPrice(const QString& input) {
  // The line costs 100. The typed text uses dots between thousands, so "9.007.199.254.740.992" is
  // 2^53 and is accepted, while 2^53 + 2 and 2^63 are refused with kAmountTooLarge.
  const CartItemModel line({.name = "Ốp", .quantity = 1, .price = 100, .productId = 5});
  CartLineEdit::Fields fields = CartLineEdit::prefill(line);
  fields.price = input;
  const CartLineEdit::Result result = CartLineEdit::save(QStringLiteral("final_price_out"), line, fields);
  return result.ok ? QString::number(result.price, 'f', 0) : result.error;
}

// The dialog's starting text for a line whose stored price is this.
QString priceShown(const QString& input) {
  // prefill must print a large stored price in full digits, so 1e20 appears as a 1 with twenty
  // zeros, never in exponent form.
  const CartItemModel line({.name = "Ốp", .quantity = 1, .price = input.toDouble(), .productId = 5});
  return CartLineEdit::prefill(line).price;
}

}  // namespace

// Whole numbers and amounts from outside (invoice files, server answers, backups, typed
// fields) at and past the range of the figure each becomes: never wrapped.
class NumberRangesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Clears the clock source that each row fixes, so it does not carry into later tests.
  void cleanup() { Clock::setSource({}); }

  void numbersAtAndPastTheirRange_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("outcome");
    const QString tooLarge = QString::fromUtf8(CartLineEdit::kAmountTooLarge);

    // Stock rows pass "level,added" for pairOf; the outcome is the summed row or the refusal with
    // the untouched level.
    QTest::newRow("stock sum at the top") << "stock sum" << "5,2147483642" << "2147483647";
    QTest::newRow("stock sum past the top") << "stock sum" << "5,2147483643" << "refused, stock 5";
    QTest::newRow("stock sum at the bottom") << "stock sum" << "-5,-2147483643" << "-2147483648";
    QTest::newRow("stock sum past the bottom") << "stock sum" << "-5,-2147483644" << "refused, stock -5";
    QTest::newRow("stock entry past the top") << "stock entry" << "5,2147483647" << "refused, stock 5";
    // Folder rows give only the second invoice's quantity; the first invoice always books 5.
    QTest::newRow("folder import at the top") << "folder import" << "2147483642" << "stored, stock 2147483647, bills 2";
    QTest::newRow("folder import past the top") << "folder import" << "2147483647" << "refused, stock 5, bills 1";

    QTest::newRow("token lifetime at the top") << "file token" << "9223372036854774807" << "9223372036854775807";
    QTest::newRow("token lifetime past the top") << "file token" << "9223372036854774808" << "4600";
    QTest::newRow("token lifetime 1e300") << "file token" << "1e300" << "4600";
    QTest::newRow("token lifetime past 64 bits") << "file token" << "\"99999999999999999999\"" << "4600";
    QTest::newRow("account lifetime at the top") << "account token" << "9223372036854774807" << "9223372036854775807";
    QTest::newRow("account lifetime 2^64-1") << "account token" << "18446744073709551615" << "4600";
    QTest::newRow("account lifetime 1e300") << "account token" << "1e300" << "4600";
    QTest::newRow("account lifetime with fraction") << "account token" << "60.5" << "1060.5";
    QTest::newRow("stored expiry at the top") << "stored token" << "9223372036854775807" << "9223372036854774807, live";
    QTest::newRow("stored expiry at the bottom") << "stored token" << "-9223372036854775808" << "none, expired";
    QTest::newRow("stored expiry 1e300") << "stored token" << "1e300" << "none, expired";
    QTest::newRow("e-invoice expiry at the top") << "invoice token" << R"({"created_at":9223372036854774607,"expires_in":1200})"
                                                 << "9223372036854775807";
    QTest::newRow("e-invoice expiry past the top") << "invoice token" << R"({"created_at":9223372036854774608,"expires_in":1200})"
                                                   << "refused";

    // Restore rows give the raw quantity text placed into the backup file.
    QTest::newRow("restored stock at the top") << "restore stock" << "2147483647" << "2147483647";
    QTest::newRow("restored stock past the top") << "restore stock" << "2147483648" << "refused, kept 5";
    QTest::newRow("restored stock 3e9") << "restore stock" << "3000000000" << "refused, kept 5";
    QTest::newRow("restored stock past the bottom") << "restore stock" << "-2147483649" << "refused, kept 5";
    QTest::newRow("restored stock 1e300") << "restore stock" << "1e300" << "refused, kept 5";
    QTest::newRow("restored sale 3e9") << "restore sale" << "3000000000" << "3000000000";
    QTest::newRow("restored sale 1e300") << "restore sale" << "1e300" << "refused, kept 2";
    QTest::newRow("restored sale 2^64-1") << "restore sale" << "18446744073709551615" << "refused, kept 2";
    QTest::newRow("stored stock at the top") << "stored stock" << "2147483647" << "2147483647";
    QTest::newRow("stored stock 3e9") << "stored stock" << "3000000000" << "bad data";
    QTest::newRow("stored stock 1e300") << "stored stock" << "1e300" << "bad data";

    QTest::newRow("answer id at the top") << "answer text" << "9223372036854775807" << "9223372036854775807";
    QTest::newRow("answer id 2^64-1") << "answer text" << "18446744073709551615" << "18446744073709551615";
    QTest::newRow("bound 2^64-1") << "bound whole" << "18446744073709551615" << "1.8446744073709552e+19";

    // Typed prices use dots between thousands as the till's field expects.
    QTest::newRow("typed price 2^53") << "typed price" << "9.007.199.254.740.992" << "9007199254740992";
    QTest::newRow("typed price past 2^53") << "typed price" << "9.007.199.254.740.994" << tooLarge;
    QTest::newRow("typed price 2^63") << "typed price" << "9.223.372.036.854.775.808" << tooLarge;
    QTest::newRow("stored price 2^63 shown") << "price shown" << "9223372036854775808" << "9223372036854775808";
    QTest::newRow("stored price 1e20 shown") << "price shown" << "1e20" << "100000000000000000000";
  }
  void numbersAtAndPastTheirRange() {
    QFETCH(QString, reader);
    QFETCH(QString, input);
    QFETCH(QString, outcome);
    TestEnv env;
    // The extra 999 ms must be dropped, not rounded: the account row expects 60.5 to become
    // 1060.5.
    Clock::setSource([] { return qint64(1000999); });  // 1000 s
    QString got;
    if (reader == QLatin1String("stock sum")) got = stockSum(input);
    else if (reader == QLatin1String("stock entry")) got = stockEntry(input);
    else if (reader == QLatin1String("folder import")) got = folderImport(env, input);
    else if (reader == QLatin1String("file token")) got = fileToken(input);
    else if (reader == QLatin1String("account token")) got = accountToken(input);
    else if (reader == QLatin1String("stored token")) got = storedToken(input);
    else if (reader == QLatin1String("invoice token")) got = invoiceToken(input);
    else if (reader == QLatin1String("restore stock")) got = restoreRow(env, "pos_inventory_movements", input);
    else if (reader == QLatin1String("restore sale")) got = restoreRow(env, "pos_carts", input);
    else if (reader == QLatin1String("stored stock")) got = storedStock(input);
    else if (reader == QLatin1String("answer text")) got = answerText(input);
    else if (reader == QLatin1String("bound whole")) got = boundWhole(input);
    else if (reader == QLatin1String("typed price")) got = typedPrice(input);
    else if (reader == QLatin1String("price shown")) got = priceShown(input);
    else QFAIL(qPrintable(reader));
    QCOMPARE(got, outcome);
  }
};

POS_TEST(NumberRangesTest)
#include "number_ranges_test.moc"
