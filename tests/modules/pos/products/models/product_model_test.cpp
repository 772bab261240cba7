/*
 * Tests ProductModel against the database that TestEnv sets up: keyword clause building and
 * folding, paged and keyword search, exact SKU lookup next to the looser code lookup, variant
 * order, NULL column defaults, the sync flag, and the stored and API map forms. saveIntoBackend is
 * tested for its matching rules, for rows committed by another connection while it waits, and for
 * running inside the caller's transaction. Slots that touch the database create a TestEnv first
 * and seed rows through addProduct, and ids start at 1 in each. The literal id comparisons (45,
 * 26, 1, 2, 3) rely on that.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/products/models/keyword_search_clause.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/models/product_variant_model.h"
#include "support/held_write.h"
#include "support/test_env.h"
#include "support/test_registry.h"

class ProductModelTest : public QObject {
  Q_OBJECT

  static qint64 addProduct(const QString& name, const QString& sku, std::optional<qint64> idBackend = std::nullopt) {
    // Only name and SKU (and an optional server id) are set; the id comes from the model that save
    // returns.
    ProductModel p(name, sku);
    p.idBackend = idBackend;
    return *ProductModel::save(p).id;
  }

  // Keeps list order, so callers sort when the query's order is not under test.
  static QStringList skusOf(const QList<ProductModel>& list) {
    QStringList skus;
    for (const auto& p : list) skus << p.sku;
    return skus;
  }

 private Q_SLOTS:
  void keywordClauseFoldsAndSplits() {
    // The double blank collapses and diacritics fold away, so "Điện" becomes the token "dien".
    const KeywordClause clause = keywordSearchClause(QStringLiteral("Điện  thoại 15"));
    QCOMPARE(clause.tokens, (QStringList{"dien", "thoai", "15"}));
    // Each token gets its own OR group over sku, name and search_slug, and the groups are joined
    // by AND, so every token must appear in some column.
    QCOMPARE(clause.where, QStringLiteral("(sku LIKE ? OR name LIKE ? OR search_slug LIKE ?) AND "
                                          "(sku LIKE ? OR name LIKE ? OR search_slug LIKE ?) AND "
                                          "(sku LIKE ? OR name LIKE ? OR search_slug LIKE ?)"));
    // Three tokens times three columns give 9 bound arguments, each token wrapped in % for a
    // substring match.
    QCOMPARE(clause.args.size(), 9);
    QCOMPARE(clause.args[0].toString(), QStringLiteral("%dien%"));
    QCOMPARE(clause.args[8].toString(), QStringLiteral("%15%"));
    // A keyword of blanks only yields an empty clause.
    QVERIFY(keywordSearchClause(QStringLiteral("   ")).isEmpty());
    // The second argument prefixes every column, for queries that alias the table.
    QVERIFY(keywordSearchClause(QStringLiteral("a"), QStringLiteral("p.")).where.startsWith(QStringLiteral("(p.sku LIKE ?")));
  }

  void searchByKeyword_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("skus");
    // IP15 gets "dien" and "thoai" from its folded name and "15" from its name or SKU; SS24 lacks
    // "15".
    QTest::newRow("accented words, double blank") << "Điện  thoại 15" << QStringList{"IP15"};
    QTest::newRow("folded words") << "dien thoai" << QStringList{"IP15", "SS24"};
    // "ss24" matches the SKU and "samsung" the name, so tokens need not hit the same column.
    QTest::newRow("words in different columns") << "ss24 samsung" << QStringList{"SS24"};
    // LIKE ignores ASCII case, so "IPHONE" finds "iPhone".
    QTest::newRow("ASCII case ignored") << "IPHONE" << QStringList{"IP15"};
    // "dien" matches IP15 and SS24 and "tai" only TN1 ("Tai nghe"), so no product has both.
    QTest::newRow("every word must match") << "dien tai" << QStringList{};
    QTest::newRow("accented word of another product") << "Ốp" << QStringList{"OP1"};
    // An empty keyword returns no products rather than all of them.
    QTest::newRow("empty keyword") << "" << QStringList{};
    QTest::newRow("blanks only") << "   " << QStringList{};
    // The quote and SQL text are bound as a LIKE argument, so they only match text containing
    // them.
    QTest::newRow("wildcard is a value, not SQL") << "' OR 1=1 --" << QStringList{};
  }
  void searchByKeyword() {
    QFETCH(QString, keyword);
    QFETCH(QStringList, skus);
    TestEnv env;
    // Four products, with ids 1 to 4 in this order.
    addProduct(QStringLiteral("Điện thoại iPhone 15"), QStringLiteral("IP15"));
    addProduct(QStringLiteral("Điện thoại Samsung"), QStringLiteral("SS24"));
    addProduct(QStringLiteral("Ốp lưng"), QStringLiteral("OP1"));
    addProduct(QStringLiteral("Tai nghe"), QStringLiteral("TN1"));
    QStringList found = skusOf(ProductModel::searchByKeyword(keyword));
    // Sorted because searchByKeyword's row order is not what this test checks.
    found.sort();
    QCOMPARE(found, skus);
  }

  void pagesAreNewestFirst() {
    TestEnv env;
    for (int i = 1; i <= 45; ++i) addProduct(QStringLiteral("Cáp %1").arg(i), QStringLiteral("C%1").arg(i));
    // Pages hold 20 rows in descending id order: page 1 is ids 45 to 26, page 3 the last 5 ending
    // at id 1, and page 4 is empty.
    const auto first = ProductModel::getPage(QString(), 1);
    QCOMPARE(first.size(), 20);
    QCOMPARE(*first.first().id, 45);
    QCOMPARE(*first.last().id, 26);
    const auto third = ProductModel::getPage(QString(), 3);
    QCOMPARE(third.size(), 5);
    QCOMPARE(*third.last().id, 1);
    QVERIFY(ProductModel::getPage(QString(), 4).isEmpty());
    // A blank keyword gives an empty page, not the unfiltered list.
    QVERIFY(ProductModel::getPage(QStringLiteral("  "), 1).isEmpty());
    // The keyword filters before paging: "cap 1" matches 1, 10..19, 21, 31, 41.
    const auto filtered = ProductModel::getPage(QStringLiteral("cap 1"), 1);
    QCOMPARE(filtered.size(), 14);
    // The 14 matches still come newest first, so C41 leads.
    QCOMPARE(filtered.first().sku, QStringLiteral("C41"));
  }

  void findBySkuIsExact() {
    TestEnv env;
    addProduct(QStringLiteral("A"), QStringLiteral("ABC"));
    // Matching is exact: a leading blank, another case or a prefix finds nothing, and an empty SKU
    // never matches.
    QVERIFY(ProductModel::findBySku(QStringLiteral("ABC")));
    QVERIFY(!ProductModel::findBySku(QStringLiteral(" ABC")));
    QVERIFY(!ProductModel::findBySku(QStringLiteral("abc")));
    QVERIFY(!ProductModel::findBySku(QStringLiteral("AB")));
    QVERIFY(!ProductModel::findBySku(QString()));
    QVERIFY(ProductModel::existsBySku(QStringLiteral("ABC")));
    // Passing the product's own id leaves it out, so a product being edited does not clash with
    // its own SKU.
    QVERIFY(!ProductModel::existsBySku(QStringLiteral("ABC"), ProductModel::findBySku(QStringLiteral("ABC"))->id));
    QVERIFY(!ProductModel::existsBySku(QString()));
    QVERIFY(ProductModel::existsByName(QStringLiteral("A")));
    QVERIFY(!ProductModel::existsByName(QString()));
  }

  // A code as a scanner or a supplier writes it finds the product the form stored under
  // its own form of that code; a product stored under the code exactly comes first.
  void findByCodeTriesTheFormsFormSecond_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("found");  // the SKU of the product found; empty for none
    QTest::newRow("the form's own form") << "K80X45" << "K80X45";
    QTest::newRow("small letters") << "k80x45" << "K80X45";
    // Lower case, a dash and a blank all fold away, reaching the stored K80X45.
    QTest::newRow("dash and blank") << "k80-x 45" << "K80X45";
    // SP-01 is stored exactly as written, so it wins over SP01, which shares its folded form.
    QTest::newRow("stored as written comes first") << "SP-01" << "SP-01";
    // No product is stored as "sp01" exactly; SP01 is the one stored under its folded form.
    QTest::newRow("its form is another product's") << "sp01" << "SP01";
    // A code made only of signs folds to nothing and matches nothing.
    QTest::newRow("signs only") << "--" << "";
    QTest::newRow("unknown") << "K80X46" << "";
    QTest::newRow("empty") << "" << "";
  }
  void findByCodeTriesTheFormsFormSecond() {
    QFETCH(QString, code);
    QFETCH(QString, found);
    TestEnv env;
    // SP-01 and SP01 are two products whose codes fold to the same form.
    addProduct(QStringLiteral("Giấy nhiệt 80x45"), QStringLiteral("K80X45"));
    addProduct(QStringLiteral("Sạc của nhà cung cấp"), QStringLiteral("SP-01"));
    addProduct(QStringLiteral("Sạc của cửa hàng"), QStringLiteral("SP01"));
    const std::optional<ProductModel> product = ProductModel::findByCode(code);
    QCOMPARE(product ? product->sku : QString(), found);
    // findBySku stays exact.
    QCOMPARE(ProductModel::findBySku(code).has_value(), !found.isEmpty() && found == code);
  }

  void variantsOfAProductComeInIdOrder() {
    TestEnv env;
    const qint64 product = addProduct(QStringLiteral("A"), QStringLiteral("S"));
    for (const char* name : {"Đen", "Trắng", "Xanh"})
      Sql::insert("pos_product_variants", {{"product_id", product}, {"name", name}, {"price_in", 1}, {"price", 2}});
    // SQLite's own test switch: a read that leans on the storage order comes back reversed.
    Sql::exec("PRAGMA reverse_unordered_selects = ON");
    QStringList names;
    for (const ProductVariantModel& v : ProductVariantModel::findByProductId(product)) names << *v.name;
    // Switched off before the compare, which returns early when it fails.
    Sql::exec("PRAGMA reverse_unordered_selects = OFF");
    QCOMPARE(names, (QStringList{"Đen", "Trắng", "Xanh"}));
  }

  void nullColumnsReadAsDefaults() {
    TestEnv env;
    // A raw insert skips the model, so NULL reaches columns that save would otherwise fill.
    Sql::exec("INSERT INTO pos_products (name, sku, synced, unit_id, created_at, price_in) VALUES ('A', 'S', NULL, NULL, NULL, 5)");
    const ProductModel p = *ProductModel::findBySku(QStringLiteral("S"));
    // NULL synced and unit_id read as 0, a missing name_long as empty text, while description
    // stays unset.
    QCOMPARE(*p.synced, 0);
    QCOMPARE(*p.unitId, 0);
    QCOMPARE(*p.priceIn, 5.0);
    QCOMPARE(*p.nameLong, QString(""));
    QVERIFY(!p.description);
    // Even from a NULL column, createdAt reads as a timestamp containing 'T'.
    QVERIFY(p.createdAt->contains(QLatin1Char('T')));
    Sql::exec("INSERT INTO pos_products (name) VALUES ('no sku')");
    // A row without a SKU makes the page read throw DatabaseError instead of skipping the row.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ProductModel::getPage(QString(), 1));
  }

  void localSaveMarksNotUploaded() {
    TestEnv env;
    const qint64 id = addProduct(QStringLiteral("Điện thoại"), QStringLiteral("P1"));
    // Sets the server id and update time and marks the row as synced (1).
    ProductModel::updateBackEndId(id, 77, QStringLiteral("2026-02-01 10:00:00"));
    ProductModel p = *ProductModel::find(id);
    QCOMPARE(*p.synced, 1);
    QCOMPARE(*p.idBackend, 77);
    QCOMPARE(*p.updatedAt, QStringLiteral("2026-02-01 10:00:00"));
    p.name = QStringLiteral("Điện thoại mới");
    // Any later local save puts synced back to 0 and rebuilds search_slug from the new name,
    // folded and lower case.
    ProductModel::save(p);
    QCOMPARE(*ProductModel::find(id)->synced, 0);
    QCOMPARE(Sql::scalar("SELECT search_slug FROM pos_products WHERE id = ?", {id}).toString(),
             QStringLiteral("dien thoai moi"));
    // The stored form has exactly these 15 keys; priceIn and variants are fields of the model but
    // are not among them.
    QStringList keys = p.toMap().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"category_id", "category_id_backend", "content", "created_at", "description", "id",
                                "id_backend", "name", "name_long", "search_slug", "sku", "synced", "unit_id",
                                "unit_id_backend", "updated_at"}));
  }

  void saveIntoBackendMatches_data() {
    QTest::addColumn<QVariant>("idBackend");
    QTest::addColumn<QString>("sku");
    QTest::addColumn<int>("expectedId");  // 0: a new row
    // The stored products come from another connection, committed while the upsert waits
    // for the write lock: the match must see them.
    QTest::addColumn<bool>("storedMeanwhile");
    // Server id 500 belongs to product 1, which matches even though its SKU differs.
    QTest::newRow("by server id, SKU differs") << QVariant(500) << "OTHER" << 1 << false;
    QTest::newRow("no server id, SKU stored") << QVariant() << "B" << 2 << false;
    // A server id of 0 is treated as none, so the match falls back to the SKU.
    QTest::newRow("server id 0 counts as none") << QVariant(0) << "B" << 2 << false;
    // A server id that matches no row gives a new row even though SKU B is stored: the SKU is
    // tried only when no server id is given.
    QTest::newRow("unknown server id, SKU stored") << QVariant(999) << "B" << 0 << false;
    // An empty SKU is not matched against stored rows, so it inserts.
    QTest::newRow("empty SKU matches no stored SKU") << QVariant() << "" << 0 << false;
    QTest::newRow("server id stored meanwhile") << QVariant(500) << "OTHER" << 1 << true;
    QTest::newRow("SKU stored meanwhile") << QVariant() << "B" << 2 << true;
  }
  void saveIntoBackendMatches() {
    QFETCH(QVariant, idBackend);
    QFETCH(QString, sku);
    QFETCH(int, expectedId);
    QFETCH(bool, storedMeanwhile);
    TestEnv env;
    const auto storeBoth = [] {
      // Product 1 has SKU A and server id 500; product 2 has SKU B and no server id.
      addProduct(QStringLiteral("A"), QStringLiteral("A"), 500);
      addProduct(QStringLiteral("B"), QStringLiteral("B"));
    };
    ProductModel incoming(QStringLiteral("From server"), sku);
    incoming.idBackend = RecordValue::optInt(idBackend);
    if (storedMeanwhile) {
      Sql::scalar("SELECT 1");  // the file exists before the other connection opens it
      HeldWrite worker(storeBoth);
      // Matching has to happen after the write lock is taken; a lookup done before it would miss
      // both rows and insert a third.
      ProductModel::saveIntoBackend(incoming);
      // Confirms the other connection's writes went through.
      QVERIFY(worker.result().status);
    } else {
      storeBoth();
      ProductModel::saveIntoBackend(incoming);
    }
    const int total = Sql::scalar("SELECT count(*) FROM pos_products").toInt();
    // On a match the stored row takes the incoming name and SKU, keeps its id and reads synced 0;
    // otherwise the new row gets id 3.
    if (expectedId) {
      QCOMPARE(*incoming.id, expectedId);
      QCOMPARE(total, 2);
      const ProductModel stored = *ProductModel::find(expectedId);
      QCOMPARE(stored.name, QStringLiteral("From server"));
      QCOMPARE(stored.sku, sku);
      QCOMPARE(*stored.synced, 0);
    } else {
      QCOMPARE(*incoming.id, 3);
      QCOMPARE(total, 3);
    }
  }

  void runsInsideTheCallersTransaction() {
    TestEnv env;
    {
      SqlTransaction tx;
      ProductModel p(QStringLiteral("A"), QStringLiteral("A"));
      // The save joins the open SqlTransaction instead of committing by itself, so the row is
      // visible here but gone after rollback.
      ProductModel::saveIntoBackend(p);
      QVERIFY(ProductModel::findBySku(QStringLiteral("A")));
    }  // not committed: rolled back
    QVERIFY(!ProductModel::findBySku(QStringLiteral("A")));
  }

  void deleteMultipleByIds() {
    TestEnv env;
    for (int i = 1; i <= 4; ++i) addProduct(QStringLiteral("P"), QStringLiteral("S%1").arg(i));
    // An empty list deletes nothing, and the unknown id 99 is ignored, so the count is 2.
    QCOMPARE(ProductModel::deleteMultipleByIds({}), 0);
    QCOMPARE(ProductModel::deleteMultipleByIds({2, 4, 99}), 2);
    QCOMPARE(Sql::scalar("SELECT group_concat(id) FROM pos_products").toString(), QStringLiteral("1,3"));
  }

  void apiMapCarriesServerIdsOnly() {
    // No TestEnv is needed: the API form is built from the fields alone.
    ProductModel p(QStringLiteral("A"), QStringLiteral("S"));
    p.id = 3;
    p.categoryId = 4;
    p.categoryIdBackEnd = 40;
    ProductVariantModel v;
    v.name = QStringLiteral("Đen");
    v.productId = 3;
    const Json j = p.toApiMap({v});
    // Local id 3 and category_id 4 are not sent; id goes out as null beside category_id_backend
    // 40, and variants are nested in their own API form.
    QCOMPARE(QString::fromStdString(j.dump()),
             QStringLiteral(R"({"id":null,"name":"A","name_long":null,"sku":"S","description":null,"content":null,)"
                            R"("category_id_backend":40,"unit_id_backend":null,"created_at":null,"updated_at":null,)"
                            R"("variants":[{"id":null,"name":"Đen","price_in":0.0,"price":0.0,"alert_quantity":null,)"
                            R"("product_id":3,"product_id_backend":null}]})"));
  }

  void outOfStock() {
    ProductModel p;
    // A product with no variants counts as out of stock, and so do variants whose stock is unset
    // or 0; one variant with stock 1 is enough to be in stock.
    QVERIFY(isAllVariantsOutOfStock(p));
    p.variants << ProductVariantModel{} << ProductVariantModel{};
    QVERIFY(isAllVariantsOutOfStock(p));
    p.variants[1].stockQuantity = 0;
    QVERIFY(isAllVariantsOutOfStock(p));
    p.variants[1].stockQuantity = 1;
    QVERIFY(!isAllVariantsOutOfStock(p));
  }
};

POS_TEST(ProductModelTest)
#include "product_model_test.moc"
