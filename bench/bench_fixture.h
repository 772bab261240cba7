#pragma once

#include <QString>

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

}  // namespace BenchFixture
