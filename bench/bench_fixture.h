#pragma once

#include <QString>

// A shop-sized database for the benchmarks: 100,000 products with 3 variants each,
// a stock row per variant and 300,000 stock-history rows, in a file database built once
// per run in a private temporary folder.
namespace BenchFixture {

struct Sizes {
  int products = 100000;
  int variantsPerProduct = 3;
  int historyRows = 300000;
};

// Builds the database (once) and points the application's database at it.
void ensureDatabase(const Sizes& sizes = Sizes());
// A product name of the fixture, by index (names mix Vietnamese words and models).
QString productName(int index);
QString productSku(int index);
QString variantSku(int product, int variant);

}  // namespace BenchFixture
