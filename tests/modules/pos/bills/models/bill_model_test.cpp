/*
 * Exercises the bill model against a real database file: how a bill becomes an ordered column list
 * and is read back from a column map, how the save functions insert, update or match an existing
 * row and pass the table's refusals to the caller, and how the register pages, filters and totals
 * bills. Each test opens its own TestEnv before touching tables. The static helpers write carts
 * and bills straight through Sql, so that the model's reads are checked against rows whose values
 * are known.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Lets a BillFilter be stored in a QTest data column, which addColumn<BillFilter> and QFETCH need.
Q_DECLARE_METATYPE(BillFilter)

// The invoice register on a real database file.
class BillModelTest : public QObject {
  Q_OBJECT

  static qint64 sale() { return Sql::insert("pos_carts", {{"name", "DH"}, {"user_id", 1}, {"quantity", 1}}); }
  // Derives vat_amount as total / 10 and final_total as total * 1.1, so a default bill of 100
  // stores 10 and 110; the stats checks rely on this 1.1 ratio.
  static qint64 bill(const QString& type, const QString& createdAt, double total = 100,
                     const QString& code = QStringLiteral("C1")) {
    return Sql::insert("pos_bills", {{"type", type},
                                     {"created_at", createdAt},
                                     {"total", total},
                                     {"vat_amount", total / 10},
                                     {"final_total", total * 1.1},
                                     {"invoice_code", code}});
  }
  // Row is an ordered list of name and value pairs, so this keeps the column order that the
  // comparisons check.
  static QStringList keysOf(const BillModel::Row& row) {
    QStringList keys;
    for (const auto& entry : row) keys << entry.first;
    return keys;
  }
  static int count() { return Sql::scalar("SELECT count(*) FROM pos_bills").toInt(); }

 private Q_SLOTS:
  void recordRules() {
    BillModel bill;
    bill.name = QStringLiteral("NCC");
    bill.invoiceCode = QString("");  // an empty text is a value, not an absence
    bill.type = QStringLiteral("in");
    bill.total = 10;
    // Only total, name, type and invoiceCode are set here. The expected keys show that unset
    // optionals such as id and guest_id are left out, while vat_percent, vat_amount, final_total,
    // synced and the two timestamps are always written.
    const BillModel::Row row = bill.toMap();
    QCOMPARE(keysOf(row), (QStringList{"name", "vat_percent", "vat_amount", "total", "final_total", "invoice_code",
                                       "type", "synced", "created_at", "updated_at"}));
    // Index 5 is invoice_code in the key list above, and it keeps the empty text.
    QCOMPARE(row[5].second.toString(), QString(""));
    // Index 7 is synced, which starts at 0 for a new bill.
    QCOMPARE(row[7].second.toInt(), 0);
    QCOMPARE(row[8].second.toString().size(), 19);  // now, "yyyy-MM-dd HH:mm:ss"

    BillModel full = BillModel::fromMap({{"id", 1}, {"id_backend", 2}, {"guest_id", 3}, {"cart_id", 4},
                                         {"name", "a"}, {"invoice_no", "n"}, {"created_at", "c"}});
    // Once id, id_backend, guest_id and cart_id are present they lead the list, and status follows
    // name even though the map gave none, because it has a default.
    QCOMPARE(keysOf(full.toMap()).mid(0, 6), (QStringList{"id", "id_backend", "guest_id", "cart_id", "name", "status"}));

    // Values are converted by type: the text "12.5" becomes 12.5, the unreadable "abc" becomes 0,
    // and the integer 7 becomes the text "7".
    const BillModel sparse = BillModel::fromMap({{"total", "12.5"}, {"final_total", "abc"}, {"name", 7}});
    // Keys missing from the map fall back to defaults: type "in", status "completed", and empty
    // text for itemProducts, date and seller.
    QCOMPARE(*sparse.type, QStringLiteral("in"));
    QCOMPARE(*sparse.status, QStringLiteral("completed"));
    QCOMPARE(*sparse.itemProducts, QString(""));
    QCOMPARE(*sparse.date, QString(""));
    QCOMPARE(*sparse.seller, QString(""));
    QCOMPARE(sparse.total, 12.5);
    QCOMPARE(sparse.finalTotal, 0.0);
    QCOMPARE(*sparse.name, QStringLiteral("7"));
    // Optional fields that the map lacks stay empty rather than taking a default.
    QVERIFY(!sparse.id && !sparse.invoiceNo && !sparse.isExpanded);
    // Integer keys refuse text and fractional numbers with DatabaseError instead of converting
    // them.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, BillModel::fromMap({{"id", "1"}}));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, BillModel::fromMap({{"cart_id", 1.5}}));
  }

  void saveInsertsThenUpdatesAndRefusalsThrow() {
    TestEnv env;
    BillModel bill;
    bill.type = QStringLiteral("in");
    bill.name = QStringLiteral("A");
    bill.invoiceNo = QStringLiteral("1");
    // The first save inserts the row and writes the new id back into the bill.
    BillModel::save(bill);
    QVERIFY(*bill.id > 0);
    bill.name = QStringLiteral("B");
    bill.invoiceNo.reset();  // absent: the stored value stays
    BillModel::save(bill);
    // The second save, which has an id, updated the same row instead of adding one.
    QCOMPARE(count(), 1);
    const QVariantMap row = *Sql::selectOne("SELECT * FROM pos_bills");
    QCOMPARE(row["name"].toString(), QStringLiteral("B"));
    QCOMPARE(row["invoice_no"].toString(), QStringLiteral("1"));

    // The table's CHECK, NOT NULL and foreign key refusals reach the caller.
    for (const char* type : {"sale", ""}) {
      BillModel bad;
      // The empty entry leaves type unset, so the NOT NULL rule refuses it; "sale" falls foul of
      // the CHECK.
      if (*type) bad.type = QString::fromLatin1(type);
      QVERIFY_THROWS_EXCEPTION(DatabaseError, BillModel::save(bad));
      // A refused insert leaves the id unset.
      QVERIFY(!bad.id);
    }
    BillModel orphan;
    orphan.type = QStringLiteral("out");
    // No cart 99 exists, so the foreign key refuses both save paths.
    orphan.cartId = 99;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, BillModel::save(orphan));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, BillModel::saveFromCart(orphan));
    // None of the refused saves left a row behind.
    QCOMPARE(count(), 1);
  }

  void saveFromCartTwiceKeepsOneRow() {
    TestEnv env;
    BillModel none;
    none.type = QStringLiteral("out");
    try {
      BillModel::saveFromCart(none);
      QFAIL("no cart id must throw");
    } catch (const DatabaseError& e) {
      // saveFromCart needs cartId and refuses with this exact message before touching the table.
      QCOMPARE(e.text(), QStringLiteral("cartId is null. Cart must be saved before saving Bill"));
    }
    const qint64 cart = sale();
    BillModel first;
    first.cartId = cart;
    first.type = QStringLiteral("out");
    first.status = QStringLiteral("pending");
    first.paymentMethod = QStringLiteral("cash");
    first.createdAt = QStringLiteral("2020-01-01 00:00:00");
    BillModel::saveFromCart(first);
    BillModel second;
    second.cartId = cart;
    second.type = QStringLiteral("out");
    second.total = 50;
    // The second save for the same cart finds the first row and updates it, so the ids match and
    // only one row exists.
    BillModel::saveFromCart(second);
    QCOMPARE(*second.id, *first.id);
    QCOMPARE(count(), 1);
    const QVariantMap row = *Sql::selectOne("SELECT * FROM pos_bills");
    QCOMPARE(row["payment_method"].toString(), QStringLiteral("cash"));  // absent in the second: kept
    // Set fields overwrite the stored row, so total 50 replaces the first save's value.
    QCOMPARE(row["total"].toDouble(), 50.0);
    QVERIFY(row["created_at"].toString() != QStringLiteral("2020-01-01 00:00:00"));  // moved to the call
  }

  // A row of the sale stored on another connection and held until this save asks for the
  // lock: the save finds it and updates it, the sale keeps one invoice.
  void saveFromCartFindsARowStoredMeanwhile() {
    TestEnv env;
    const qint64 cart = sale();
    qint64 stored = 0;
    // Inserts the sale's bill on another connection while this save runs.
    HeldWrite worker([&] {
      stored = Sql::insert("pos_bills", {{"cart_id", cart}, {"type", "out"}, {"status", "pending"}});
    });
    BillModel bill;
    bill.cartId = cart;
    bill.type = QStringLiteral("out");
    bill.total = 50;
    BillModel::saveFromCart(bill);
    // The worker's write itself succeeded, so only one row can have come from it.
    QVERIFY(worker.result().status);
    QCOMPARE(count(), 1);
    // The save adopted the id of the row the worker stored instead of inserting its own.
    QCOMPARE(*bill.id, stored);
    QCOMPARE(Sql::scalar("SELECT total FROM pos_bills").toDouble(), 50.0);
  }

  void saveIntoBackendMatchesServerIdThenCodeTotalTypeCreated() {
    TestEnv env;
    BillModel a;
    a.type = QStringLiteral("in");
    a.invoiceCode = QStringLiteral("K1");
    a.total = 100;
    a.createdAt = QStringLiteral("2025-01-02 00:00:00");
    BillModel::saveIntoBackend(a);
    // The copy has no id but matches on invoice code, total, type and created_at, so it reuses a's
    // row even with a new name.
    BillModel same = a;
    same.id.reset();
    same.name = QStringLiteral("again");
    BillModel::saveIntoBackend(same);
    QCOMPARE(*same.id, *a.id);
    BillModel otherDay = same;
    otherDay.id.reset();
    otherDay.createdAt = QStringLiteral("2025-01-03 00:00:00");
    // A different created_at breaks the match, so a second row is inserted.
    BillModel::saveIntoBackend(otherDay);
    QVERIFY(*otherDay.id != *a.id);

    BillModel server;
    server.type = QStringLiteral("in");
    server.idBackend = 77;
    BillModel::saveIntoBackend(server);
    BillModel serverAgain;
    serverAgain.type = QStringLiteral("out");
    serverAgain.idBackend = 77;
    // A matching idBackend wins even when the type differs.
    BillModel::saveIntoBackend(serverAgain);
    QCOMPARE(*serverAgain.id, *server.id);
    // Three rows exist: a, otherDay and the bill with server id 77.
    QCOMPARE(count(), 3);

    BillModel bad;
    bad.type = QStringLiteral("sale");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, BillModel::saveIntoBackend(bad));
  }

  void duplicateLookUpsAndUpdateAfterSign() {
    TestEnv env;
    Sql::insert("pos_bills", {{"type", "in"}, {"invoice_code", "K"}, {"total", 10.5}, {"date", "2025-05-01"},
                              {"created_at", "2025-06-01"}, {"invoice_number", "N9"}});
    // The duplicate check needs date, invoice code, type and total all to match the stored row.
    QVERIFY(BillModel::checkBeforeSave("2025-05-01", "K", "in", 10.5));
    QVERIFY(!BillModel::checkBeforeSave("2025-06-01", "K", "in", 10.5));  // the date, not created_at
    QVERIFY(!BillModel::checkBeforeSave("2025-05-01", "K", "out", 10.5));
    QVERIFY(!BillModel::checkBeforeSave("2025-05-01", "K", "in", 10.0));
    // Looks up by the invoice_number column.
    QVERIFY(BillModel::getByInvoiceNumber("N9"));
    QVERIFY(!BillModel::getByInvoiceNumber("N8"));

    const qint64 cartA = sale();
    const qint64 cartB = sale();
    const qint64 billA = Sql::insert("pos_bills", {{"type", "out"}, {"cart_id", cartA}, {"status", "pending"}});
    // cartB does not own billA, so nothing changes; the update needs the cart and the bill id to
    // belong together.
    BillModel::updateAfterSign(cartB, QStringLiteral("CODE"), QStringLiteral("NO"), billA, QStringLiteral("CQT"),
                               QStringLiteral("R"), QStringLiteral("T"), QStringLiteral("completed"));
    QCOMPARE(Sql::scalar("SELECT status FROM pos_bills WHERE id = ?", {billA}).toString(), QStringLiteral("pending"));
    // A nullopt status is written as NULL rather than leaving the stored status alone.
    BillModel::updateAfterSign(cartA, QStringLiteral("CODE"), QStringLiteral("NO"), billA, QStringLiteral("CQT"),
                               QStringLiteral("R"), QStringLiteral("T"), std::nullopt);
    const QVariantMap row = *Sql::selectOne("SELECT * FROM pos_bills WHERE id = ?", {billA});
    QCOMPARE(row["invoice_code"].toString(), QStringLiteral("CODE"));
    QCOMPARE(row["invoice_no"].toString(), QStringLiteral("NO"));
    QCOMPARE(row["ma_cq_thue"].toString(), QStringLiteral("CQT"));
    QCOMPARE(row["ma_don_hang"].toString(), QStringLiteral("R"));
    QCOMPARE(row["ma_tra_cuu"].toString(), QStringLiteral("T"));
    QVERIFY(row["status"].isNull());

    // An empty id list deletes nothing; the unknown id 999 is not counted in the result.
    QCOMPARE(BillModel::deleteMultipleByIds({}), 0);
    QCOMPARE(BillModel::deleteMultipleByIds({billA, 999}), 1);
    Sql::remove("pos_carts", "id = ?", {cartA});  // a sale's invoices follow it
  }

  // The fixture holds 37 bills: 35 "in" bills of 100 and one "out" bill of 1000, plus one "in"
  // bill with total 0 and an unreadable created_at. So all bills total 4500, and pages of 20 give
  // 20, 17 and then 0 rows. March of either year gives 30 bills (3000), March 2025 alone gives 10,
  // and 2024 gives 20. The range from February through March 31 gives 5 + 10 = 15. Given only
  // fromDate, the range is ignored and month with year decides.
  void filtersPagesAndStats_data() {
    QTest::addColumn<BillFilter>("filter");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("total");
    QTest::newRow("all, page 1") << BillFilter{} << 1 << 20 << 4500.0;
    QTest::newRow("all, page 2") << BillFilter{} << 2 << 17 << 4500.0;
    QTest::newRow("all, page 3") << BillFilter{} << 3 << 0 << 4500.0;
    QTest::newRow("type out") << BillFilter{.type = "out"} << 1 << 1 << 1000.0;
    QTest::newRow("month 03") << BillFilter{.month = 3} << 1 << 20 << 3000.0;
    QTest::newRow("month and year") << BillFilter{.month = 3, .year = 2025} << 1 << 10 << 1000.0;
    QTest::newRow("year") << BillFilter{.year = 2024} << 1 << 20 << 2000.0;
    QTest::newRow("range") << BillFilter{.fromDate = "2025-02-01T00:00:00.000", .toDate = "2025-03-31T00:00:00.000"}
                           << 1 << 15 << 1500.0;
    QTest::newRow("one end: month and year count")
        << BillFilter{.fromDate = "2025-02-01T00:00:00.000", .month = 3, .year = 2024} << 1 << 20 << 2000.0;
    QTest::newRow("empty period") << BillFilter{.year = 2019} << 1 << 0 << 0.0;
  }
  void filtersPagesAndStats() {
    QFETCH(BillFilter, filter);
    QFETCH(int, page);
    QFETCH(int, rows);
    QFETCH(double, total);
    TestEnv env;
    // The two-digit day padding gives dates such as 2024-03-01, which sort correctly as text.
    for (int i = 0; i < 20; ++i) bill("in", QStringLiteral("2024-03-%1 10:00:00").arg(i + 1, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < 10; ++i) bill("in", QStringLiteral("2025-03-%1 10:00:00").arg(i + 1, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < 5; ++i) bill("in", QStringLiteral("2025-02-%1 10:00:00").arg(i + 1, 2, 10, QLatin1Char('0')));
    bill("out", "2025-07-31 23:59:59", 1000);
    bill("in", "not a date", 0);
    const QList<BillModel> list = BillModel::getPage(filter, page);
    QCOMPARE(list.size(), rows);
    // Pages come newest first by created_at.
    for (int i = 1; i < list.size(); ++i) QVERIFY(*list[i - 1].createdAt >= *list[i].createdAt);
    const BillStats stats = BillModel::getStats(filter);
    QCOMPARE(stats.total, total);
    // finalTotal follows the helper's 1.1 ratio, so it checks the same rows as total.
    QCOMPARE(stats.finalTotal, total * 1.1);
  }

  // The list shows each invoice's customer from the page itself, not a read per card.
  void pageCarriesTheCustomersName() {
    TestEnv env;
    const qint64 guest = Sql::insert("pos_guests", {{"name", "Chị Lan"}});
    const qint64 withGuest = bill("out", "2025-01-02 10:00:00");
    Sql::update("pos_bills", {{"guest_id", guest}}, "id = ?", {withGuest});
    bill("in", "2025-01-01 10:00:00");
    // With newest first, the bill linked to the guest leads the page.
    const QList<BillModel> page = BillModel::getPage({}, 1);
    QCOMPARE(page.size(), 2);
    QCOMPARE(page[0].guestName, std::optional<QString>(QStringLiteral("Chị Lan")));
    // A bill without a guest carries no name.
    QVERIFY(!page[1].guestName);
    // guestName is read for display only, and toMap never writes it.
    QVERIFY(!keysOf(page[0].toMap()).contains("guest_name"));
  }

  void pageOfUnreadableRowIsEmpty() {
    TestEnv env;
    // The text 'x' in the integer guest_id column makes the row unreadable, and the page comes
    // back empty instead of throwing.
    Sql::exec("INSERT INTO pos_bills (type, guest_id) VALUES ('in', 'x')");
    QVERIFY(BillModel::getPage({}, 1).isEmpty());
  }
};

POS_TEST(BillModelTest)
#include "bill_model_test.moc"
