/*
 * Tests AddCartViewModel, which builds sale lines from variants and quick products, caps
 * quantities, reloads stored carts, and saves drafts and paid sales. catalogue() seeds the same
 * products, variants and stock for every slot. A paid save lowers each variant's movement
 * quantity, marks lines as stock-deducted and writes pos_inventory_logs. A refused or failed save
 * is proven harmless by comparing snapshot() of all four touched tables before and after. Later
 * slots cover a worker committing during a save, a failure partway through, and a save started
 * while another runs.
 */
#include <QSignalSpy>
#include <QTest>

#include "config/sql.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/add_cart_view_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// Catalogue of every test: product 1 "Ốp lưng" (unit "Cái") with variants 1 "Đen"
// (stock 2) and 2 "Trắng" (stock 5); product 2 "Sạc" with variant 3 "Nhanh" (stock 10).
class AddCartViewModelTest : public QObject {
  Q_OBJECT

  static void catalogue() {
    // This default unit gets id 1. Product 1 points at it, and quick lines fall back to it.
    // Product 2 has no unit.
    Sql::insert("pos_units", {{"name", "Cái"}, {"name_short", "c"}, {"is_default", 1}});
    Sql::insert("pos_products", {{"name", "Ốp lưng"}, {"sku", "OP"}, {"unit_id", 1}, {"id_backend", 501}});
    Sql::insert("pos_products", {{"name", "Sạc"}, {"sku", "SAC"}});
    // Each triple holds product id, variant name and starting stock. Variants get ids 1 to 3 in
    // this order, and every one costs 60 and sells at 100.
    const QList<QVariantList> variants{{1, "Đen", 2}, {1, "Trắng", 5}, {2, "Nhanh", 10}};
    for (const QVariantList& v : variants) {
      const qint64 id = Sql::insert("pos_product_variants",
                                    {{"product_id", v[0]}, {"name", v[1]}, {"price_in", 60}, {"price", 100}});
      // One movement row per variant holds its stock. The paid-sale tests see this row's quantity
      // lowered in place, for example 2 to 0.
      Sql::insert("pos_inventory_movements", {{"product_id", v[0]}, {"variant_id", id}, {"quantity", v[2]}});
    }
  }
  static ProductModel product(qint64 id) { return *ProductModel::find(id); }
  // Overrides the stock figure the view model caps quantities against. std::nullopt leaves a line
  // without a cap.
  static ProductVariantModel variant(qint64 id, std::optional<qint64> stock) {
    ProductVariantModel v = *ProductVariantModel::find(id);
    v.stockQuantity = stock;
    return v;
  }
  static int stockOf(qint64 variantId) {
    return Sql::scalar("SELECT quantity FROM pos_inventory_movements WHERE variant_id = ?", {variantId}).toInt();
  }
  static int count(const char* table) { return Sql::scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }
  // Every row a sale can touch.
  static QList<QVariantMap> snapshot() {
    // Rows are tagged with their table in column t and ordered by id, so equal snapshots mean no
    // row was added, removed or changed.
    QList<QVariantMap> rows;
    for (const char* table : {"pos_carts", "pos_cart_items", "pos_inventory_movements", "pos_inventory_logs"})
      rows += Sql::select(QStringLiteral("SELECT '%1' AS t, * FROM %1 ORDER BY id").arg(table));
    return rows;
  }
  // Totals are summed from the lines, VAT is fixed at 10 percent and the user at 7. For example,
  // one line of 200 gives vatAmount 20 and finalTotal 220.
  static SaveCartRequest request(const QList<CartItemModel>& lines, const QString& status) {
    double total = 0, cost = 0;
    for (const CartItemModel& l : lines) {
      total += l.total;
      cost += l.totalCost;
    }
    return SaveCartRequest{.lines = lines, .paymentMethod = "cash", .status = status, .total = total, .totalCost = cost,
                           .vatPercent = 10, .vatAmount = total / 10, .finalTotal = total * 1.1, .userId = 7};
  }

 private Q_SLOTS:
  // Adding the same variant twice merges into one line of quantity 2 at 100 each: total 200, cost
  // 2 × 60 = 120. changed fires once per add.
  void addingVariantsAndTheirCap() {
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    QSignalSpy changed(&vm, &ViewModel::changed);
    QVERIFY(vm.addProductVariant(product(1), variant(1, 1)).status);
    vm.addProductVariant(product(1), variant(1, 1));  // no cap on adding
    QCOMPARE(vm.items.size(), 1);
    const CartItemModel line = vm.items.first();
    QCOMPARE(line.quantity, 2);
    QCOMPARE(line.name, QStringLiteral("Ốp lưng Đen"));
    QCOMPARE(*line.unitName, QStringLiteral("Cái"));
    QCOMPARE(*line.sku, QStringLiteral("OP"));
    QCOMPARE(*line.productIdBackEnd, 501);
    QCOMPARE(line.total, 200.0);
    QCOMPARE(line.totalCost, 120.0);
    QCOMPARE(changed.count(), 2);

    CartItemModel capped = line;
    capped.totalStrockQuantity = 2;
    // With a cap of 2, asking for 3 is ignored, and so is asking for 0. The line keeps quantity 2.
    vm.updateCartItemQuantity(capped, 3);
    QCOMPARE(vm.items.first().quantity, 2);
    vm.updateCartItemQuantity(capped, 0);
    QCOMPARE(vm.items.first().quantity, 2);
    CartItemModel discounted = vm.items.first();
    discounted.totalStrockQuantity = 5;
    discounted.discount = 10;
    // With a cap of 5, quantity 3 is accepted. The discount of 10 brings 300 down to 270.
    vm.updateCartItemQuantity(discounted, 3);
    QCOMPARE(vm.items.first().quantity, 3);
    QCOMPARE(vm.items.first().total, 270.0);

    QVERIFY(vm.addProductVariantById(2, 3).status);  // no stock figure: no cap
    QVERIFY(!vm.items.last().totalStrockQuantity);
    // This call is refused and adds no line, so two lines remain.
    QVERIFY(!vm.addProductVariantById(2, 99).status);
    QCOMPARE(vm.items.size(), 2);
    vm.removeCartItem(vm.items.first());
    QCOMPARE(vm.items.first().name, QStringLiteral("Sạc Nhanh"));
    // Product 2 has no unit, so unitName is present but empty.
    QVERIFY(!vm.items.first().unitName->size());
    vm.clear();
    QVERIFY(vm.items.isEmpty());
  }

  // Quick products merge when name and price repeat. A different one gets its own line and its own
  // quickProductId, type "quick", the default unit, and no sku or product id.
  void quickLinesAndLinesKnownOnlyAsObjects() {
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    vm.addQuickProduct({{"name", "Dán màn"}, {"price", 30000}});
    vm.addQuickProduct({{"name", "Dán màn"}, {"price", 30000}});
    vm.addQuickProduct({{"name", "Vệ sinh máy"}, {"price_in", 5}, {"price", 20}});
    QCOMPARE(vm.items.size(), 2);
    const CartItemModel dan = vm.items[0];
    QCOMPARE(dan.quantity, 2);
    QCOMPARE(dan.total, 60000.0);
    QCOMPARE(*dan.type, QStringLiteral("quick"));
    QCOMPARE(*dan.unitName, QStringLiteral("Cái"));
    QVERIFY(!dan.sku && !dan.productId);
    QVERIFY(*vm.items[1].quickProductId != *dan.quickProductId);
    vm.updateCartItemQuantity(dan, 2);  // cap 1 for a quick line
    QCOMPARE(vm.items[0].quantity, 2);
    CartItemModel uncapped = vm.items[1];
    uncapped.totalStrockQuantity.reset();
    // With its cap cleared, the second line takes 4, and the first line is untouched.
    vm.updateCartItemQuantity(uncapped, 4);
    QCOMPARE(vm.items[1].quantity, 4);
    QCOMPARE(vm.items[0].quantity, 2);
    vm.removeCartItem(dan);
    QCOMPARE(vm.items.size(), 1);

    // Stored lines without product or quick id (imports) are told apart by the object.
    const qint64 c = Sql::insert("pos_carts", {{"user_id", 1}, {"quantity", 2}});
    for (const char* name : {"Dịch vụ", "Dịch vụ"})
      Sql::insert("pos_cart_items", {{"cart_id", c}, {"name", name}, {"quantity", 1}, {"price", 10}});
    // The two stored lines have identical names and no product or quick id. Updating items[1]
    // below changes only that line.
    QVERIFY(vm.loadCartById(c).status);
    QCOMPARE(vm.items.size(), 2);
    vm.updateCartItemQuantity(vm.items[1], 5);
    QCOMPARE(vm.items[0].quantity, 1);
    QCOMPARE(vm.items[1].quantity, 5);
  }

  // Saves three lines as a draft, then edits the same cart into a paid sale. Only the paid save
  // touches stock and logs.
  void draftThenPaidEdit() {
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    vm.addProductVariant(product(1), variant(1, 2));
    vm.addProductVariant(product(2), variant(3, 10));
    vm.addQuickProduct({{"name", "Dán màn"}, {"price", 50}});
    SaveCartRequest draft = request(vm.items, "draft");
    draft.note = "giao sau";
    const NotifyBack saved = vm.saveCart(draft);
    QVERIFY(saved.status);
    QCOMPARE(saved.message, QStringLiteral("cart_save_success"));
    const qint64 id = saved.data.toLongLong();
    CartModel stored = *CartModel::find(id);
    // The cart name is the first line's name plus the count of the other lines. Quantity 3 comes
    // from three lines of one each.
    QCOMPARE(*stored.name, QStringLiteral("Ốp lưng Đen (+2  )"));
    QCOMPARE(stored.quantity, 3);
    QCOMPARE(*stored.status, QStringLiteral("draft"));
    QCOMPARE(*stored.note, QStringLiteral("giao sau"));
    // A draft leaves stock at 2 and writes no inventory log.
    QCOMPARE(stockOf(1), 2);
    QCOMPARE(count("pos_inventory_logs"), 0);

    // The sales list set a server id and a shipping status meanwhile.
    Sql::exec("UPDATE pos_carts SET id_backend = 77, shipping_status = 'packed', created_at = '2020-01-01 00:00:00'");
    vm.loadCartById(id);
    CartItemModel first = vm.items.first();
    first.totalStrockQuantity = 2;
    // Raising the line to 2 uses all of variant 1's stock, so the paid save takes it to 0.
    vm.updateCartItemQuantity(first, 2);
    SaveCartRequest pay = request(vm.items, "paid");
    pay.cartId = id;
    const NotifyBack paid = vm.saveCart(pay);
    QCOMPARE(paid.message, QStringLiteral("update_success"));
    QCOMPARE(paid.data.toLongLong(), id);
    stored = *CartModel::find(id);
    QCOMPARE(*stored.status, QStringLiteral("paid"));
    // Editing keeps the server id, clears the shipping status and replaces the 2020 created_at.
    QCOMPARE(*stored.idBackEnd, 77);
    QVERIFY(!stored.shippingStatus);
    QVERIFY(!stored.createdAt->startsWith("2020"));
    QCOMPARE(count("pos_cart_items"), 3);  // updated, not duplicated
    QCOMPARE(stockOf(1), 0);
    QCOMPARE(stockOf(3), 9);
    // Only the two variant lines are deducted and logged. The quick line has no stock.
    QCOMPARE(Sql::scalar("SELECT count(*) FROM pos_cart_items WHERE is_stock_deducted = 1").toInt(), 2);
    const auto logs = Sql::select("SELECT * FROM pos_inventory_logs ORDER BY id");
    QCOMPARE(logs.size(), 2);  // none for the quick line
    QCOMPARE(logs[0]["quantity"].toInt(), 2);
    QCOMPARE(logs[0]["type"].toString(), QStringLiteral("out"));
    QVERIFY(logs[0]["quantity_old"].isNull() && logs[0]["quantity_new"].isNull());

    // A paid sale cannot be saved again, whatever the status.
    const auto before = snapshot();
    pay.status = "draft";
    QCOMPARE(vm.saveCart(pay).message, QStringLiteral("cart_already_paid"));
    QCOMPARE(snapshot(), before);
  }

  // A copy with copy = true and the paid cart's id inserts a new cart with its own line, leaves
  // the original's line in place, and deducts stock again: 5, 4, 3.
  void copyOfAPaidSaleIsANewSale() {
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    vm.addProductVariant(product(1), variant(2, 5));
    const qint64 original = vm.saveCart(request(vm.items, "paid")).data.toLongLong();
    QCOMPARE(stockOf(2), 4);
    vm.loadCartById(original);
    SaveCartRequest copy = request(vm.items, "paid");
    copy.copy = true;
    copy.cartId = original;
    const NotifyBack result = vm.saveCart(copy);
    QCOMPARE(result.message, QStringLiteral("cart_save_success"));
    QVERIFY(result.data.toLongLong() != original);
    QCOMPARE(CartItemModel::getByCartId(original).size(), 1);
    QCOMPARE(CartItemModel::getByCartId(result.data.toLongLong()).size(), 1);
    QCOMPARE(stockOf(2), 3);
  }

  void removedStoredLinesLeaveOnSave() {
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    vm.addProductVariant(product(1), variant(1, 2));
    vm.addProductVariant(product(1), variant(2, 5));
    vm.addProductVariant(product(2), variant(3, 10));
    const qint64 id = vm.saveCart(request(vm.items, "draft")).data.toLongLong();
    vm.loadCartById(id);
    // keptIds holds the first and third stored lines, in stored order. Removing the middle line
    // and saving must delete its row and keep the others.
    const QList<qint64> keptIds{*vm.items[0].id, *vm.items[2].id};
    vm.removeCartItem(vm.items[1]);
    SaveCartRequest edit = request(vm.items, "draft");
    edit.cartId = id;
    QCOMPARE(vm.saveCart(edit).message, QStringLiteral("update_success"));
    QList<qint64> stored;
    for (const CartItemModel& l : CartItemModel::getByCartId(id)) stored << *l.id;
    QCOMPARE(stored, keptIds);
    // Two lines remain, so the name suffix drops to +1.
    QCOMPARE(*CartModel::find(id)->name, QStringLiteral("Ốp lưng Đen (+1  )"));
  }

  // Each case starts from a valid draft with one change. It must return the given message and
  // error detail and leave every row as in the snapshot taken after the earlier paid sale.
  void refusalsWriteNothing() {
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    vm.addProductVariant(product(1), variant(1, 2));
    const qint64 paidId = vm.saveCart(request(vm.items, "paid")).data.toLongLong();
    const auto before = snapshot();

    vm.clear();
    vm.addProductVariant(product(1), variant(2, 5));
    SaveCartRequest ok = request(vm.items, "draft");
    // r is taken by value, so each case sees only its own change.
    auto check = [&](SaveCartRequest r, const QString& message, const QString& detail = QString()) {
      const NotifyBack result = vm.saveCart(r);
      QVERIFY2(!result.status && result.message == message, qPrintable(result.message));
      QCOMPARE(result.catchError, detail);
      QCOMPARE(snapshot(), before);
    };
    SaveCartRequest r = ok;
    r.lines.clear();
    check(r, "cart_invalid");
    r = ok;
    r.total = 0;
    check(r, "cart_invalid");
    r = ok;
    r.finalTotal = -1;
    check(r, "cart_invalid");
    r = ok;
    r.lines[0].quantity = 0;
    check(r, "cart_invalid");
    r = ok;
    r.cartId = paidId + 50;
    check(r, "cart_not_found");
    r = ok;
    r.cartId = paidId;
    check(r, "cart_already_paid");
    r = ok;
    // Six of "Ốp lưng Trắng" against a stock of 5 in a paid sale is refused. The detail names the
    // product and the quantity asked.
    r.lines[0].quantity = 6;
    r.status = "paid";
    check(r, "stock_not_enough", "Ốp lưng Trắng < 6");
    r = ok;
    r.lines.append(CartItemModel({.name = "lạ", .quantity = 1, .price = 1}));  // no product: the check cannot name it
    r.status = "paid";
    check(r, "save_error");
  }

  // A worker (a restore, the full download) commits while the till saves: the rules are
  // read inside the sale's own transaction, so they see the worker's rows, never the ones
  // from before it.
  void rulesSeeAWorkersCommitBeforeTheSale_data() {
    // workerSql is the worker's commit, status and edit shape the sale, and message and detail are
    // the refusal expected.
    QTest::addColumn<QString>("workerSql");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    // The worker cuts variant 2 to 1, below the 3 the sale asks, so the detail reads "< 3".
    QTest::newRow("stock lowered") << "UPDATE pos_inventory_movements SET quantity = 1 WHERE variant_id = 2"
                                   << "paid" << false << "stock_not_enough" << "Ốp lưng Trắng < 3";
    // The edit case saves a draft first. The worker then marks it paid, so the edit must be
    // refused.
    QTest::newRow("sale paid elsewhere") << "UPDATE pos_carts SET status = 'paid'"
                                         << "draft" << true << "cart_already_paid" << "";
  }
  void rulesSeeAWorkersCommitBeforeTheSale() {
    QFETCH(QString, workerSql);
    QFETCH(QString, status);
    QFETCH(bool, edit);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    vm.addProductVariant(product(1), variant(2, 5));
    CartItemModel line = vm.items.first();
    // The line is raised to 3 so that the worker's stock of 1 falls short.
    vm.updateCartItemQuantity(line, 3);
    SaveCartRequest save = request(vm.items, status);
    if (edit) {
      // The draft is reloaded so that the saved lines carry their stored ids, as an edit would.
      save.cartId = vm.saveCart(request(vm.items, "draft")).data.toLongLong();
      vm.loadCartById(*save.cartId);
      save.lines = vm.items;
    }
    HeldWrite worker([workerSql] { Sql::exec(workerSql); });
    const NotifyBack result = vm.saveCart(save);
    QVERIFY(worker.result().status);
    QCOMPARE(result.message, message);
    QVERIFY(!result.status);
    QCOMPARE(result.catchError, detail);
    // Only the edit's draft cart exists. Stock is the worker's 1 in the new-sale case and the
    // untouched 5 in the edit case, with no logs either way.
    QCOMPARE(count("pos_carts"), edit ? 1 : 0);
    QCOMPARE(stockOf(2), edit ? 5 : 1);
    QCOMPARE(count("pos_inventory_logs"), 0);
  }

  // A trigger makes every inventory log insert abort. Both a paid edit and a new paid sale must
  // report save_error and leave the snapshot unchanged. Once the trigger is dropped, the same edit
  // succeeds.
  void aFailureHalfWayLeavesTheDatabaseAsBefore() {
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    vm.addProductVariant(product(1), variant(1, 2));
    vm.addProductVariant(product(1), variant(2, 5));
    const qint64 id = vm.saveCart(request(vm.items, "draft")).data.toLongLong();
    vm.loadCartById(id);
    vm.removeCartItem(vm.items[0]);  // the edit deletes a stored line first
    vm.addProductVariant(product(2), variant(3, 10));
    const auto before = snapshot();
    // The history is written last: its failure must take back the cart, the lines and the stock.
    Sql::exec("CREATE TRIGGER fail_history BEFORE INSERT ON pos_inventory_logs BEGIN SELECT RAISE(ABORT, 'disk'); END");
    SaveCartRequest pay = request(vm.items, "paid");
    pay.cartId = id;
    QCOMPARE(vm.saveCart(pay).message, QStringLiteral("save_error"));
    QCOMPARE(snapshot(), before);
    // The loading flag must be cleared after a failure. While it is set, a save is refused as in
    // progress, as the next slot shows.
    QVERIFY(!vm.isLoading());
    // A new sale the same way.
    QCOMPARE(vm.saveCart(request(vm.items, "paid")).message, QStringLiteral("save_error"));
    QCOMPARE(snapshot(), before);
    Sql::exec("DROP TRIGGER fail_history");
    QVERIFY(vm.saveCart(pay).status);
  }

  // A handler on changed calls saveCart again while the first save is loading. It is guarded to
  // try only once, and it must get save_in_progress, while the outer save writes one cart and
  // lowers stock from 10 to 9.
  void aSecondSaveWhileOneRunsIsRefused() {
    TestEnv env;
    catalogue();
    AddCartViewModel vm;
    vm.addProductVariant(product(2), variant(3, 10));
    const SaveCartRequest pay = request(vm.items, "paid");
    std::optional<NotifyBack> nested;
    connect(&vm, &ViewModel::changed, &vm, [&] {
      if (vm.isLoading() && !nested) nested = vm.saveCart(pay);
    });
    QVERIFY(vm.saveCart(pay).status);
    QVERIFY(nested);
    QCOMPARE(nested->message, QStringLiteral("save_in_progress"));
    QCOMPARE(count("pos_carts"), 1);
    QCOMPARE(stockOf(3), 9);
  }
};

POS_TEST(AddCartViewModelTest)
#include "add_cart_view_model_test.moc"
