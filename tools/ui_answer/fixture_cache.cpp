/*
 * Builds and checks one cache folder per catalogue size, holding the database and backup document,
 * plus an invoice XML shared by every size. build fills the database through the BenchFixture
 * calls, writes the backup document and the XML, closes the database, and writes the ready stamp
 * last. isReady accepts a folder only if that stamp matches and the XML exists. copyDatabase gives
 * each measurement its own copy of the database files.
 */
#include "fixture_cache.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "back_office_fixture.h"
#include "bench_fixture.h"
#include "bill_fixture.h"
#include "config/async.h"
#include "config/database_helper.h"
#include "config/sql.h"
#include "modules/pos/pos/viewmodels/backup_viewmodel.h"
#include "sales_fixture.h"

namespace {
// Written last: a folder without it (a build stopped halfway) is built again.
constexpr auto kReadyFile = "ready";
// Names the fixture's contents; a change of the numbers above builds a new one.
QByteArray stamp() {
  // With the constants in the header, the stamp reads "sales=100000 lines=3 expenses=20000
  // invoices=20000 xml=8000" followed by a newline.
  return QStringLiteral("sales=%1 lines=%2 expenses=%3 invoices=%4 xml=%5\n")
      .arg(FixtureCache::kSales)
      .arg(FixtureCache::kLinesPerSale)
      .arg(FixtureCache::kExpenses)
      .arg(FixtureCache::kInvoices)
      .arg(FixtureCache::kInvoiceXmlItems)
      .toUtf8();
}
}  // namespace

namespace FixtureCache {

// The folder is the one BenchFixture::ensureDatabase uses below POS_BENCH_DIR.
QString folder(const QString& cache, int products) { return cache + QStringLiteral("/products-%1").arg(products); }
QString database(const QString& cache, int products) { return folder(cache, products) + QStringLiteral("/app.db"); }
QString backupDocument(const QString& cache, int products) {
  return folder(cache, products) + QStringLiteral("/backup.json");
}
QString invoiceXml(const QString& cache) { return cache + QStringLiteral("/invoice-2mb.xml"); }

bool isReady(const QString& cache, int products) {
  QFile ready(folder(cache, products) + QLatin1Char('/') + QLatin1String(kReadyFile));
  // A missing ready file fails the open, so isReady returns false. The stamp must match byte for
  // byte. The XML is checked on its own because it sits beside the size folders rather than inside
  // one.
  return ready.open(QIODevice::ReadOnly) && ready.readAll() == stamp() && QFile::exists(invoiceXml(cache));
}

QString build(const QString& cache, int products) {
  try {
    QDir().mkpath(cache);
    // Removing the stamp first means that a build which throws or returns early leaves no ready
    // file, so isReady reports false and the next run builds again.
    QFile::remove(folder(cache, products) + QLatin1Char('/') + QLatin1String(kReadyFile));
    // Points BenchFixture at the cache, so the database it builds lands in folder(cache,
    // products).
    qputenv("POS_BENCH_DIR", QFile::encodeName(cache));
    BenchFixture::ensureDatabase(BenchFixture::Sizes::ofProducts(products));
    BenchFixture::SalesSizes sales;
    sales.sales = kSales;
    sales.products = products;
    sales.linesPerSale = kLinesPerSale;
    BenchFixture::ensureSales(sales);
    BenchFixture::fillBackOffice({kExpenses, 0});
    // Bills are added only when fewer than kInvoices exist, so rebuilding over a database that
    // already has them adds none.
    if (Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_bills")).toInt() < kInvoices)
      BenchFixture::fillBills(kInvoices);

    // Waits up to 600000 ms for the backup document; an empty result becomes an error text.
    const std::optional<QString> document = awaitFuture(BackupViewmodel::prepareInternalFile(), 600000);
    if (!document) return QStringLiteral("the backup document could not be written");
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(backupDocument(cache, products));
    if (!QFile::copy(*document, backupDocument(cache, products)))
      return QStringLiteral("cannot copy the backup document to %1").arg(backupDocument(cache, products));

    // QSaveFile replaces the file only on commit, so a failed write never leaves a partial XML
    // that isReady would accept.
    QSaveFile xml(invoiceXml(cache));
    if (!xml.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1").arg(xml.fileName());
    xml.write(BenchFixture::invoiceXml(kInvoiceXmlItems, QStringLiteral("C26TAA")));
    if (!xml.commit()) return QStringLiteral("cannot write %1").arg(xml.fileName());

    // Closing the last connection folds the WAL into the file: app.db alone is the fixture.
    DatabaseHelper::instance().close();
    QSaveFile ready(folder(cache, products) + QLatin1Char('/') + QLatin1String(kReadyFile));
    if (!ready.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1").arg(ready.fileName());
    ready.write(stamp());
    if (!ready.commit()) return QStringLiteral("cannot write %1").arg(ready.fileName());
    return {};
  } catch (const DatabaseError& e) {
    // A DatabaseError from any fill step becomes the returned text, and the ready file stays
    // absent.
    return e.text();
  }
}

bool copyDatabase(const QString& cache, int products, const QString& databaseDir) {
  QDir().mkpath(databaseDir);
  const QString source = database(cache, products);
  // The empty suffix copies app.db and "-wal" copies its WAL. A missing source is skipped, and
  // each destination is removed first because QFile::copy will not overwrite it.
  for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
    const QString from = source + suffix;
    const QString to = databaseDir + QStringLiteral("/app.db") + suffix;
    QFile::remove(to);
    if (QFile::exists(from) && !QFile::copy(from, to)) return false;
  }
  return true;
}

}  // namespace FixtureCache
