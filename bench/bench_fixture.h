#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class SqlTransaction;

// A shop-sized database for the benchmarks: by default 100,000 products with 3 variants
// each, a stock row per variant and 300,000 stock-history rows, in a file database built
// once per size and run in a private temporary folder (or kept in POS_BENCH_DIR).
namespace BenchFixture {

struct Sizes {
  int products = 100000;
  int variantsPerProduct = 3;
  int historyRows = 300000;

  // A catalogue of `products` with the same proportions as the default one.
  static Sizes ofProducts(int products) { return {products, 3, products * 3}; }
};

// Builds the database of these sizes (once per size) and points the application's
// database at it.
void ensureDatabase(const Sizes& sizes = Sizes());
// A product name of the fixture, by index (names mix Vietnamese words and models).
QString productName(int index);
QString productSku(int index);
QString variantSku(int product, int variant);

// Writes a fixture's rows into the open database in one transaction, as a restore does:
// the lookup indexes over `tables` and the search index kept over any of them (products,
// sale lines) are dropped first and built again at the end, inside the same transaction.
// Kept while the rows go in one by one, a trigram index flushes and merges its segments
// at every statement inside an ever larger uncommitted log: the time grows with the
// square of the rows, and 100,000 sales took over an hour instead of seconds. Built once
// from the finished table it is whole, with no fill table left, so an opening of the
// file searches with it at once. Syncs are off meanwhile: a build cut short leaves
// nothing and is done again. Without `commit()` everything is rolled back.
class BulkLoad {
 public:
  explicit BulkLoad(const QStringList& tables);
  ~BulkLoad();
  BulkLoad(const BulkLoad&) = delete;
  BulkLoad& operator=(const BulkLoad&) = delete;

  // Builds the indexes again, commits, and brings the query planner's statistics up to
  // date (ANALYZE) for the benchmarks' reads.
  void commit();

 private:
  std::unique_ptr<SqlTransaction> transaction_;
  QStringList rebuild_;  // the statements that build the dropped indexes again, in order
};

}  // namespace BenchFixture
