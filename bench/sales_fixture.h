#pragma once

#include <QString>

// The sales of a shop that has sold for three years, on top of the catalogue of
// `BenchFixture::ensureDatabase`: 400,000 sales of 1 to 4 lines (about 1,000,000 lines),
// from 2024-01-01 to the end of 2026, in order of time. About 90 % are "paid", the rest
// drafts, pending and returned sales; one in ten has one of 2,000 customers. Line names,
// SKUs, ids and prices come from the catalogue.
namespace BenchFixture {

struct SalesSizes {
  int sales = 400000;
  int customers = 2000;
  int products = 100000;  // the catalogue the lines are taken from (`ensureDatabase`'s size)
  int linesPerSale = 0;   // 0: one to four at random
};

// Adds the sales to the catalogue of `sizes.products` (once; a database kept in
// POS_BENCH_DIR that has them already is used as it is).
void ensureSales(const SalesSizes& sizes = SalesSizes());
// A customer that has sales in the fixture.
qint64 regularCustomer();

}  // namespace BenchFixture
