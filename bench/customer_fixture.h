#pragma once

#include <QString>

// The customer register of a large shop for the benchmarks: 100,000 customers with
// Vietnamese names, phones and tax codes, added to the benchmark database once per run.
namespace CustomerFixture {

constexpr int kCustomers = 100000;

// Builds the shared benchmark database (BenchFixture) and adds the customers when the
// register is not filled yet.
void ensureCustomers();
// The phone of customer `index` ("09" + eight digits).
QString phone(int index);

}  // namespace CustomerFixture
