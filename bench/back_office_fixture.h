#pragma once

// The back office of the sales fixture's shop: 200,000 expenses and 200,000 invoices
// (half purchase, half sales) spread over 2024 to 2026, on top of `ensureSales`.
namespace BenchFixture {

struct BackOfficeSizes {
  int expenses = 200000;
  int invoices = 200000;
};

// Adds them once (a database kept in POS_BENCH_DIR that has them already is used as it is).
void ensureBackOffice(const BackOfficeSizes& sizes = BackOfficeSizes());
// Writes what is missing of them into the database that is open now.
void fillBackOffice(const BackOfficeSizes& sizes);

}  // namespace BenchFixture
