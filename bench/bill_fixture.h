#pragma once

#include <QByteArray>

// The invoice register of a shop that has traded for three years, on top of the catalogue
// of `BenchFixture::ensureDatabase`: 100,000 invoices from 2024-01-01 to the end of 2026,
// seven in ten purchases, in order of time.
namespace BenchFixture {

// Adds the invoices to the catalogue's database (once; a database kept in POS_BENCH_DIR
// that has them is used as it is).
void ensureBills(int bills = 100000);
// Writes `bills` invoices into the database that is open now.
void fillBills(int bills);
// An e-invoice XML file with `items` goods lines and the invoice series `code`.
QByteArray invoiceXml(int items, const QString& code);

}  // namespace BenchFixture
