/*
 * Tests CartModel against the database each slot opens through its own TestEnv; the ids and counts
 * the slots assert assume the carts table starts empty. The cart() helper writes a row straight
 * into pos_carts, bypassing the model, and derives the money columns from one total. names() and
 * ids() reduce results to lists that QCOMPARE can check. The slots cover row and API mapping,
 * date, status, guest and keyword filters, paging, matching in saveIntoBackend, single-column
 * updates and deleteFullCart.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/carts/models/cart_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Lets QTest::addColumn<PeriodFilter> and QFETCH carry a PeriodFilter as a data-driven column in
// periodRule.
Q_DECLARE_METATYPE(PeriodFilter)

class CartModelTest : public QObject {
  Q_OBJECT

  static qint64 cart(const QString& name, const QString& createdAt, const QString& status = "paid", double total = 100,
                     const QVariant& guestId = QVariant()) {
    // Money columns come from the total: total 100 gives vat_amount 10, final_total 110 and
    // total_cost 50, which the stats assertions below rely on. A default guestId is an invalid
    // QVariant, stored as NULL. Returns the new row's id.
    return Sql::insert("pos_carts", {{"name", name},
                                     {"user_id", 1},
                                     {"quantity", 1},
                                     {"status", status},
                                     {"guest_id", guestId},
                                     {"total", total},
                                     {"vat_amount", total / 10},
                                     {"final_total", total * 1.1},
                                     {"total_cost", total / 2},
                                     {"created_at", createdAt}});
  }
  // value_or("?") makes a cart with no name show as "?" instead of failing the dereference.
  static QStringList names(const QList<CartModel>& carts) {
    QStringList result;
    for (const CartModel& c : carts) result << c.name.value_or("?");
    return result;
  }
  static QList<qint64> ids(const QList<CartModel>& carts) {
    QList<qint64> result;
    // Dereferences id unchecked, so every cart passed in must have been read back with an id.
    for (const CartModel& c : carts) result << *c.id;
    return result;
  }

 private Q_SLOTS:
  // toMap keys are sorted before comparing, so only the set matters there. The API keys are
  // compared in the order the Json gives them, and that list leaves out name and id_backend and
  // puts synced before type.
  void mapsWriteEveryColumnAndSavedSaleHasNoShippingStatus() {
    TestEnv env;
    CartModel sale(QStringLiteral("Ốp lưng"), std::nullopt, 2, QStringLiteral("paid"), 7, 110, 100, 60, 10, 10);
    QStringList keys = sale.toMap().keys();
    keys.sort();
    QStringList expected{"id", "id_backend", "name", "quantity", "total", "total_cost", "vat_percent", "vat_amount",
                         "final_total", "user_id", "guest_id", "guest_id_backend", "guest_name", "payment_method",
                         "status", "shipping_status", "note", "type", "synced", "created_at", "updated_at"};
    expected.sort();
    QCOMPARE(keys, expected);
    QStringList apiKeys;
    const Json api = sale.toApiMap();
    for (auto it = api.begin(); it != api.end(); ++it) apiKeys << QString::fromStdString(it.key());
    QCOMPARE(apiKeys, (QStringList{"id", "quantity", "total", "total_cost", "vat_percent", "vat_amount", "final_total",
                                   "user_id", "guest_id", "guest_id_backend", "guest_name", "payment_method", "status",
                                   "shipping_status", "note", "synced", "type", "created_at", "updated_at"}));

    sale.id = 0;  // 0 is "not saved": it inserts
    CartModel::save(sale);
    QVERIFY(*sale.id > 0);
    const QVariantMap row = *Sql::selectOne("SELECT * FROM pos_carts WHERE id = ?", {*sale.id});
    QVERIFY(row["shipping_status"].isNull());  // not the column default 'pending'
    QVERIFY(row["type"].isNull());
    QCOMPARE(row["synced"].toInt(), 0);
    QCOMPARE(row["created_at"].toString().size(), 19);  // "yyyy-MM-dd HH:mm:ss"
    QCOMPARE(row["final_total"].toDouble(), 110.0);
    // Reading back through find checks the round trip. items is empty because no pos_cart_items
    // rows were written for this cart.
    const CartModel read = *CartModel::find(*sale.id);
    QCOMPARE(read.quantity, 2);
    QCOMPARE(read.userId, 7);
    QVERIFY(read.items.isEmpty());
  }

  // quantity and user_id are required and must be numeric. Other fields are optional and stay
  // empty when absent.
  void fromMapOfSparseAndBadRows() {
    const CartModel sparse = CartModel::fromMap({{"quantity", 2.9}, {"user_id", 3}});
    QCOMPARE(sparse.quantity, 2);  // truncated
    QCOMPARE(sparse.total, 0.0);
    QVERIFY(!sparse.id && !sparse.status && !sparse.createdAt);
    // A numeric string is accepted for total, while the bad rows below show that the same kind of
    // string is rejected for quantity.
    QCOMPARE(CartModel::fromMap({{"quantity", 4}, {"user_id", 3}, {"total", "12.5"}}).total, 12.5);
    // Each map lacks a required key or carries a value of the wrong type: a string quantity, a
    // non-numeric user_id, or a non-string status. Every one of them throws instead of yielding a
    // partial cart.
    for (const QVariantMap& bad : {QVariantMap{{"quantity", 1}},
                                   QVariantMap{{"user_id", 1}},
                                   QVariantMap{{"quantity", "4"}, {"user_id", 1}},
                                   QVariantMap{{"quantity", 1}, {"user_id", "abc"}},
                                   QVariantMap{{"quantity", 1}, {"user_id", 1}, {"status", 5}}}) {
      QVERIFY_THROWS_EXCEPTION(DatabaseError, CartModel::fromMap(bad));
    }
  }

  // Precedence under test: a range needs both ends and wins over everything, then day, then month
  // and year. Expected names are listed newest first.
  void periodRule_data() {
    QTest::addColumn<PeriodFilter>("period");
    QTest::addColumn<QStringList>("expected");  // newest first
    // The end 2026-03-31T00:00:00.000 still takes mar31-late at 23:59:59, so the ends bound whole
    // days and are not exact timestamps. feb28-end and apr1 fall outside.
    QTest::newRow("range of whole days, ISO ends")
        << PeriodFilter{.fromDate = "2026-03-01T00:00:00.000", .toDate = "2026-03-31T00:00:00.000"}
        << QStringList{"mar31-late", "mar15-late", "mar15-start", "mar1-start"};
    // from and to on the same day select just that day, and the date and month given alongside are
    // ignored.
    QTest::newRow("range wins over day and month")
        << PeriodFilter{.date = "2026-04-01", .fromDate = "2026-03-15", .toDate = "2026-03-15", .month = 1}
        << QStringList{"mar15-late", "mar15-start"};
    // With only fromDate set there is no filter at all, and all seven rows come back.
    QTest::newRow("one end only is no range")
        << PeriodFilter{.fromDate = "2026-03-01"} << QStringList{"apr1", "mar31-late", "mar15-late", "mar15-start",
                                                                 "mar1-start", "feb28-end", "mar-2025"};
    // A day spans 00:00:00 through 23:59:59, which is why both mar15 rows match.
    QTest::newRow("day edges") << PeriodFilter{.date = "2026-03-15"} << QStringList{"mar15-late", "mar15-start"};
    QTest::newRow("day wins over month") << PeriodFilter{.date = "2026-04-01", .month = 3} << QStringList{"apr1"};
    QTest::newRow("month alone is every year")
        << PeriodFilter{.month = 3}
        << QStringList{"mar31-late", "mar15-late", "mar15-start", "mar1-start", "mar-2025"};
    QTest::newRow("month and year") << PeriodFilter{.month = 3, .year = 2025} << QStringList{"mar-2025"};
    QTest::newRow("year alone") << PeriodFilter{.year = 2025} << QStringList{"mar-2025"};
  }
  // All seven carts have total 100 and status paid, so the stats total is 100 times the number of
  // expected rows. getAll is checked by size only, which leaves its order unchecked.
  void periodRule() {
    QFETCH(PeriodFilter, period);
    QFETCH(QStringList, expected);
    TestEnv env;
    cart("mar-2025", "2025-03-10 12:00:00");
    cart("feb28-end", "2026-02-28 23:59:59");
    cart("mar1-start", "2026-03-01 00:00:00");
    cart("mar15-start", "2026-03-15 00:00:00");
    cart("mar15-late", "2026-03-15 23:59:59");
    cart("mar31-late", "2026-03-31 23:59:59");
    cart("apr1", "2026-04-01 00:00:00");
    // The seven rows fit on page 1, since a page holds 20, as pagingAndIdLists shows.
    QCOMPARE(names(CartModel::getPage({.period = period}, 1)), expected);
    QCOMPARE(CartModel::getStats({.period = period}).total, 100.0 * expected.size());
    QCOMPARE(names(CartModel::getAll(period)).size(), expected.size());
  }

  // Three carts with totals 100, 200 and 400 and statuses paid, draft and returned. Guest 5 owns
  // the first and third.
  void statusGuestAndKeywordConditions() {
    TestEnv env;
    cart("Ốp lưng Samsung", "2026-03-01 10:00:00", "paid", 100, 5);
    cart("Tai nghe", "2026-03-02 10:00:00", "draft", 200);
    cart("Cáp sạc", "2026-03-03 10:00:00", "returned", 400, 5);
    // The helper leaves search_slug unset, so the slug is written here to give the keyword test an
    // unaccented form to match.
    Sql::exec("UPDATE pos_carts SET search_slug = 'op lung samsung' WHERE name = 'Ốp lưng Samsung'");

    // getStats treats "all" and "" alike as no status filter: 100 + 200 + 400 = 700.
    QCOMPARE(CartModel::getStats({.status = "all"}).total, 700.0);
    QCOMPARE(CartModel::getStats({.status = ""}).total, 700.0);
    const CartStats paid = CartModel::getStats({.status = "paid"});
    QCOMPARE(paid.total, 100.0);
    // The figures are the helper's derivations from total 100: VAT 10, final 110, cost 50.
    QCOMPARE(paid.totalVatAmount, 10.0);
    QCOMPARE(paid.finalTotal, 110.0);
    QCOMPARE(paid.totalCost, 50.0);
    // Guest 5 holds the 100 and 400 carts, which gives 500.
    QCOMPARE(CartModel::getStats({.guestId = 5}).total, 500.0);
    const CartStats none = CartModel::getStats({.period = {.year = 1999}});
    // No cart is from 1999. Summing the four figures checks that an empty match gives zero for
    // each of them.
    QCOMPARE(none.total + none.totalVatAmount + none.finalTotal + none.totalCost, 0.0);

    QVERIFY(CartModel::getPage({.status = "all"}, 1).isEmpty());  // "all" is a status like any other here
    QCOMPARE(CartModel::getPage({.status = ""}, 1).size(), 3);
    // Newest first: Cáp sạc (3 March) comes before Ốp lưng Samsung (1 March).
    QCOMPARE(names(CartModel::getPage({.guestId = 5}, 1)), (QStringList{"Cáp sạc", "Ốp lưng Samsung"}));
    // guestId 0 applies no guest filter.
    QCOMPARE(CartModel::getPage({.guestId = 0}, 1).size(), 3);
    // An accented lowercase keyword matches the accented capitalised name.
    QCOMPARE(names(CartModel::getPage({.keyword = "ốp lưng"}, 1)), QStringList{"Ốp lưng Samsung"});
    QCOMPARE(names(CartModel::getPage({.keyword = "OP LUNG"}, 1)), QStringList{"Ốp lưng Samsung"});  // by slug
    // A keyword of only spaces is no filter, and all three carts return.
    QCOMPARE(CartModel::getPage({.keyword = "  "}, 1).size(), 3);
    QCOMPARE(names(CartModel::getAll({})), (QStringList{"Ốp lưng Samsung"}));  // paid only
  }

  // 45 carts share one created_at, so the order falls to id, newest first. Pages hold 20: page 1
  // starts at 45, page 2 at 25, and page 3 holds the last 5.
  void pagingAndIdLists() {
    TestEnv env;
    for (int i = 1; i <= 45; ++i) cart(QString::number(i), "2026-03-01 10:00:00");
    QCOMPARE(ids(CartModel::getPage({}, 1)).first(), 45);
    QCOMPARE(ids(CartModel::getPage({}, 2)).first(), 25);
    QCOMPARE(ids(CartModel::getPage({}, 3)), (QList<qint64>{5, 4, 3, 2, 1}));
    QList<qint64> wanted;
    for (qint64 id = 1; id <= 25; ++id) wanted << id;
    const QList<qint64> got = ids(CartModel::getByIds(wanted));
    // 25 ids are asked for but only 20 come back, newest first from 25 down to 6, so getByIds is
    // capped at one page.
    QCOMPARE(got.size(), 20);
    QCOMPARE(got.first(), 25);
    QCOMPARE(got.last(), 6);
    QVERIFY(CartModel::getByIds({}).isEmpty());
  }

  // The row with user_id 'x' fails fromMap (compare the "abc" case above). getPage turns that
  // failure into an empty page, while getAll throws DatabaseError.
  void aBadRowFailsTheLedgerButEmptiesThePage() {
    TestEnv env;
    cart("good", "2026-03-01 10:00:00");
    Sql::exec("INSERT INTO pos_carts (name, user_id, quantity, status) VALUES ('bad', 'x', 1, 'paid')");
    QVERIFY(CartModel::getPage({}, 1).isEmpty());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, CartModel::getAll({}));
  }

  // Matching in saveIntoBackend: by idBackEnd when one is set, otherwise by total, type and name
  // together. A matched cart updates the existing row instead of inserting.
  void saveIntoBackendMatching() {
    TestEnv env;
    CartModel server(QStringLiteral("Đơn 1"), std::nullopt, 1, QStringLiteral("paid"), 1, 110, 100, 50, 10, 10);
    server.idBackEnd = 900;
    CartModel::saveIntoBackend(server);
    const qint64 first = *server.id;
    // The copy with its local id cleared still finds the first row through idBackEnd 900. The
    // changed note shows the row was updated.
    CartModel again = server;
    again.id.reset();
    again.note = QStringLiteral("changed");
    QCOMPARE(*CartModel::saveIntoBackend(again).id, first);
    QCOMPARE(*CartModel::find(first)->note, QStringLiteral("changed"));

    // Without a server id: total, type and name together.
    CartModel imported(QStringLiteral("HĐ 7"), std::nullopt, 3, QStringLiteral("completed"), 1, 330, 300, 0, 30, 10,
                       QStringLiteral("invoice"), QStringLiteral("2026-01-02 08:00:00"));
    const qint64 importedId = *CartModel::saveIntoBackend(imported).id;
    CartModel sameAgain = imported;
    sameAgain.id.reset();
    QCOMPARE(*CartModel::saveIntoBackend(sameAgain).id, importedId);
    // The imported created_at is stored as given and not replaced by the save time.
    QCOMPARE(*CartModel::find(importedId)->createdAt, QStringLiteral("2026-01-02 08:00:00"));

    // A NULL type never matches: inserted each time.
    CartModel untyped(QStringLiteral("HĐ 8"), std::nullopt, 1, QStringLiteral("completed"), 1, 10, 10, 0, 0, 0);
    CartModel untypedAgain = untyped;
    QVERIFY(*CartModel::saveIntoBackend(untyped).id != *CartModel::saveIntoBackend(untypedAgain).id);
    // Four rows: the server cart, the imported one and two separate untyped inserts.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_carts").toInt(), 4);
  }

  // Each update must report false for an unknown id. The note and shipping updates also clear
  // synced and stamp updated_at in the ISO form with 'T' and milliseconds.
  void noteShippingQuantityAndStatusUpdates() {
    TestEnv env;
    const qint64 id = cart("A", "2026-03-01 10:00:00");
    // synced is set to 1 first so that the reset to 0 can be seen.
    Sql::exec("UPDATE pos_carts SET synced = 1");
    QVERIFY(!CartModel::updateCartNote(id + 100, "x"));
    QVERIFY(!CartModel::updateShipingStatus(id + 100, "shipped"));
    QVERIFY(CartModel::updateShipingStatus(id, "shipped"));
    QVariantMap row = *Sql::selectOne("SELECT * FROM pos_carts WHERE id = ?", {id});
    QCOMPARE(row["shipping_status"].toString(), QStringLiteral("shipped"));
    QCOMPARE(row["synced"].toInt(), 0);
    QVERIFY(row["updated_at"].toString().contains('T'));
    QVERIFY(row["updated_at"].toString().contains('.'));
    Sql::exec("UPDATE pos_carts SET synced = 1");
    QVERIFY(CartModel::updateCartNote(id, "giao chiều"));
    row = *Sql::selectOne("SELECT * FROM pos_carts WHERE id = ?", {id});
    QCOMPARE(row["note"].toString(), QStringLiteral("giao chiều"));
    QCOMPARE(row["synced"].toInt(), 0);

    // udpateQuantyti and updateStatus are checked only through the read-back: quantity 9, status
    // "returned", and an updated_at without the 'T'.
    CartModel::udpateQuantyti(id, 9);
    CartModel::updateStatus(id);
    const CartModel read = *CartModel::find(id);
    QCOMPARE(read.quantity, 9);
    QCOMPARE(*read.status, QStringLiteral("returned"));
    QVERIFY(!read.updatedAt->contains('T'));
  }

  // Two carts with one line each, one bill and one stock movement. Deleting cart A must remove its
  // line and its bill, leave B's line, and leave stock at 3.
  void deleteFullCartTakesLinesAndBillsButNotStock() {
    TestEnv env;
    const qint64 id = cart("A", "2026-03-01 10:00:00");
    const qint64 other = cart("B", "2026-03-01 10:00:00");
    for (qint64 c : {id, other})
      Sql::insert("pos_cart_items", {{"cart_id", c}, {"name", "l"}, {"product_id", 1}, {"variant_id", 1}, {"quantity", 2}});
    Sql::insert("pos_bills", {{"cart_id", id}, {"type", "out"}});
    Sql::insert("pos_inventory_movements", {{"product_id", 1}, {"variant_id", 1}, {"quantity", 3}});
    CartModel::deleteFullCart(id);
    QVERIFY(!CartModel::find(id));
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_cart_items").toInt(), 1);
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_bills").toInt(), 0);
    QCOMPARE(Sql::scalar("SELECT quantity FROM pos_inventory_movements").toInt(), 3);
  }
};

POS_TEST(CartModelTest)
#include "cart_model_test.moc"
