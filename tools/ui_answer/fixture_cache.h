#pragma once

#include <QString>

// The databases the UI-answer tool measures on, built once into a cache folder and reused:
// the benchmarks' catalogue of `products` products (three variants each, stock per
// variant, three history rows per product), 100,000 sales of three lines each with 2,000
// customers, 20,000 expenses and 20,000 invoices; beside it the backup document of that
// database and a 2 MB e-invoice XML.
namespace FixtureCache {

constexpr int kSales = 100000;
constexpr int kLinesPerSale = 3;
constexpr int kExpenses = 20000;
constexpr int kInvoices = 20000;
constexpr int kInvoiceXmlItems = 8000;  // about 2 MB

// <cache>/products-<products>: app.db and backup.json.
QString folder(const QString& cache, int products);
QString database(const QString& cache, int products);
QString backupDocument(const QString& cache, int products);
QString invoiceXml(const QString& cache);

// True when the database of this size and its documents are complete.
bool isReady(const QString& cache, int products);
// Builds what is missing, in this process (a ScreenWorld must be in place). Returns an
// error text, empty on success.
QString build(const QString& cache, int products);

// Copies the fixture's database into `databaseDir` (app.db, and its WAL if any).
bool copyDatabase(const QString& cache, int products, const QString& databaseDir);

}  // namespace FixtureCache
