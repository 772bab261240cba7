/*
 * Inserts 60 products that match "c" and one that does not, then checks that the entry's
 * suggestionsFor stops at kSuggestionLimit while ProductModel::searchByKeyword returns all 60
 * matches. It also checks a several-word query, a blank one, and linesOfSku for a product without
 * variants and for an unknown SKU.
 */
#include <QTest>

#include "config/sql.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/stocks/viewmodels/add_view_model.h"
#include "support/test_env.h"
#include "support/test_registry.h"

// The stock entry's look-ups: its suggestions stop at a limit, the till's search does not.
class StockEntryLookupsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void suggestionsAreLimitedTheSearchIsNot() {
    TestEnv env;
    {
      // The 61 inserts run in one transaction, which is committed before any look-up runs.
      SqlTransaction batch;
      for (int i = 0; i < 60; ++i) Sql::insert("pos_products", {{"name", QStringLiteral("Cáp %1").arg(i)}, {"sku", QStringLiteral("C%1").arg(i)}});
      Sql::insert("pos_products", {{"name", "Tai nghe"}, {"sku", "TN"}});
      batch.commit();
    }
    QCOMPARE(stocks::AddViewModel::suggestionsFor("c").size(), stocks::AddViewModel::kSuggestionLimit);
    QCOMPARE(ProductModel::searchByKeyword("c").size(), 60);
    // "Tai nghe" is the only product name that matches both words.
    QCOMPARE(stocks::AddViewModel::suggestionsFor("tai ng").size(), 1);
    QVERIFY(stocks::AddViewModel::suggestionsFor("  ").isEmpty());
    // A product without variants gives no line.
    QVERIFY(stocks::AddViewModel::linesOfSku("TN", false).isEmpty());
    QVERIFY(stocks::AddViewModel::linesOfSku("NONE", true).isEmpty());
  }
};

POS_TEST(StockEntryLookupsTest)
#include "stock_entry_lookups_test.moc"
