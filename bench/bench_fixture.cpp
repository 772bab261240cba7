/*
 * Builds the catalogue database that the benchmarks run against, and BulkLoad, which makes large
 * inserts cheaper. ensureDatabase points DatabaseHelper at one folder per catalogue size, under
 * POS_BENCH_DIR or a temporary folder. It writes products, variants, stock movements, units,
 * categories and inventory history only when the highest product id differs from the requested
 * count. BulkLoad turns synchronous writes off, opens a transaction and drops the lookup and
 * search indexes of the named tables. commit rebuilds those indexes, commits and analyses, while
 * destroying an uncommitted load rolls it back.
 */
#include "bench_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "config/app_setting_helper.h"
#include "config/database_helper.h"
#include "config/search_indexes.h"
#include "config/sql.h"

namespace {
const char* kBrands[] = {"Samsung", "iPhone", "Xiaomi", "Oppo", "Vivo", "Realme", "Nokia", "Huawei"};
const char* kKinds[] = {"Điện thoại", "Ốp lưng", "Cáp sạc", "Tai nghe", "Kính cường lực", "Pin dự phòng",
                        "Sạc nhanh", "Loa bluetooth"};
const char* kColours[] = {"Đen", "Trắng", "Xanh dương", "Đỏ", "Vàng", "Hồng"};

// A failed prepare throws with the statement text. A failed exec throws with the last query.
void prepared(QSqlQuery& q, const QString& sql) {
  if (!q.prepare(sql)) throw DatabaseError(sql);
}
void run(QSqlQuery& q) {
  if (!q.exec()) throw DatabaseError(q.lastQuery());
}

// The trigram indexes, each over one table, with the statements that remove and build it.
struct SearchIndex {
  const char* source;
  const char* table;
  QStringList (*drop)();
  QStringList (*create)();
};
// Each entry pairs the table whose rows feed a search index with the table that holds the index.
const SearchIndex kSearchIndexes[] = {
    {"pos_products", DatabaseHelper::kProductSearchTable, SearchIndexes::productIndexDropStatements,
     SearchIndexes::productIndexCreateStatements},
    {"pos_cart_items", SearchIndexes::kLineTable, SearchIndexes::lineIndexDropStatements,
     SearchIndexes::lineIndexCreateStatements},
};

// The private folder of a run without POS_BENCH_DIR, removed as the application object
// goes (its connection's files simply vanish with it).
QTemporaryDir* temporary = nullptr;
// Registered through qAddPostRoutine, so the folder goes when the application object is destroyed.
void removeTemporary() {
  delete temporary;
  temporary = nullptr;
}

bool hasTable(const QString& name) {
  return Sql::scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {name})
             .toInt() > 0;
}
}  // namespace

namespace BenchFixture {

// The kind changes with every product and the brand every eight products: i = 9 gives kKinds[1],
// kBrands[1] and then "Model 9".
QString productName(int i) {
  return QStringLiteral("%1 %2 Model %3").arg(QString::fromUtf8(kKinds[i % 8]), QString::fromLatin1(kBrands[(i / 8) % 8])).arg(i);
}
// Padded to at least six digits, so 42 gives SP000042, and variantSku(42, 3) gives SP000042-V3.
// Longer numbers are not cut.
QString productSku(int i) { return QStringLiteral("SP%1").arg(i, 6, 10, QLatin1Char('0')); }
QString variantSku(int p, int v) { return productSku(p) + QStringLiteral("-V%1").arg(v); }

BulkLoad::BulkLoad(const QStringList& tables) {
  Sql::exec(QStringLiteral("PRAGMA synchronous = OFF"));
  transaction_ = std::make_unique<SqlTransaction>();
  // Captures the index name and its table from each lookup index statement. A statement of another
  // shape, or one on a table not being loaded, is left in place.
  static const QRegularExpression lookup(QStringLiteral("^CREATE INDEX IF NOT EXISTS (\\w+) ON (\\w+)\\("));
  for (const QString& create : DatabaseHelper::lookupIndexStatements()) {
    const QRegularExpressionMatch m = lookup.match(create);
    if (!m.hasMatch() || !tables.contains(m.captured(2))) continue;
    Sql::exec(QStringLiteral("DROP INDEX IF EXISTS ") + m.captured(1));
    rebuild_ << create;
  }
  // An index the opening did not make (a SQLite without FTS5) stays absent.
  for (const SearchIndex& index : kSearchIndexes) {
    // The source table selects the index, and hasTable confirms that the index table exists in
    // this database.
    if (!tables.contains(QLatin1String(index.source)) || !hasTable(QLatin1String(index.table))) continue;
    for (const QString& sql : index.drop()) Sql::exec(sql);
    rebuild_ << index.create();
  }
}

BulkLoad::~BulkLoad() {
  transaction_.reset();  // rolls back unless committed
  try {
    Sql::exec(QStringLiteral("PRAGMA synchronous = FULL"));
  } catch (const DatabaseError&) {
    // The connection failed; its next opening sets its pragmas anew.
  }
}

// The indexes are rebuilt inside the transaction, so they commit together with the rows. ANALYZE
// then refreshes the planner's statistics for the new sizes.
void BulkLoad::commit() {
  for (const QString& sql : std::as_const(rebuild_)) Sql::exec(sql);
  transaction_->commit();
  // Resetting here leaves the destructor nothing to roll back.
  transaction_.reset();
  Sql::exec(QStringLiteral("PRAGMA synchronous = FULL"));
  Sql::exec(QStringLiteral("ANALYZE"));
}

void ensureDatabase(const Sizes& sizes) {
  // Remembers the catalogue size that is open. A repeat call with the same size on an open
  // database returns at once, while a new size switches to its own products-N folder.
  static int current = 0;
  if (current == sizes.products && DatabaseHelper::instance().isOpen()) return;
  current = sizes.products;
  // POS_BENCH_DIR keeps the databases between runs (each is reused when present), one
  // folder per catalogue size.
  const QString keep = qEnvironmentVariable("POS_BENCH_DIR");
  // One temporary folder serves every catalogue size of the run.
  if (keep.isEmpty() && !temporary) {
    temporary = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/pos-bench-XXXXXX"));
    // A run leaves gigabytes of databases behind otherwise.
    qAddPostRoutine(removeTemporary);
  }
  const QString dir = (keep.isEmpty() ? temporary->path() : keep) + QStringLiteral("/products-%1").arg(sizes.products);
  DatabaseHelper::instance().setDirectory(dir);
  QSqlDatabase db = DatabaseHelper::instance().database();
  // The whole catalogue is written in one transaction: a run stopped halfway leaves an
  // empty file, built again here.
  if (Sql::scalar(QStringLiteral("SELECT max(id) FROM pos_products")).toInt() == sizes.products) return;
  // Lists every table written below, so their indexes are dropped for the load and rebuilt once in
  // commit.
  BulkLoad load({QStringLiteral("pos_products"), QStringLiteral("pos_product_variants"),
                 QStringLiteral("pos_inventory_movements"), QStringLiteral("pos_units"),
                 QStringLiteral("pos_categories"), QStringLiteral("pos_inventory_logs")});
  QSqlQuery product(db), variant(db), stock(db), log(db);
  prepared(product, QStringLiteral(
      "INSERT INTO pos_products (id, id_backend, name, search_slug, sku, category_id, unit_id, synced, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"));
  prepared(variant, QStringLiteral(
      "INSERT INTO pos_product_variants (id, id_backend, name, search_slug, sku, price_in, price, alert_quantity, "
      "product_id, product_id_backend, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  prepared(stock, QStringLiteral(
      "INSERT INTO pos_inventory_movements (sku, product_id, product_id_backend, variant_id, variant_id_backend, "
      "quantity, type, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, 'in', ?, ?)"));
  const QString day = QStringLiteral("2026-01-01 08:00:00");
  int variantId = 0;
  // Ids are bound explicitly: product p has id p and backend id p + 500000. Variant ids count up
  // across all products, and their backend ids add 900000.
  for (int p = 1; p <= sizes.products; ++p) {
    const QString name = productName(p);
    // The month is 1 + p % 12 and the day is 1 + p % 28, so p = 13 gives 2026-02-14.
    const QString stamp = QStringLiteral("2026-%1-%2 10:00:00")
                              .arg(1 + p % 12, 2, 10, QLatin1Char('0'))
                              .arg(1 + p % 28, 2, 10, QLatin1Char('0'));
    product.bindValue(0, p);
    product.bindValue(1, p + 500000);
    product.bindValue(2, name);
    product.bindValue(3, AppSettingHelper::createSearchSlug(name));
    product.bindValue(4, productSku(p));
    // Category and unit ids stay within the 20 categories and 5 units inserted below.
    product.bindValue(5, 1 + p % 20);
    product.bindValue(6, 1 + p % 5);
    product.bindValue(7, stamp);
    product.bindValue(8, stamp);
    run(product);
    for (int v = 1; v <= sizes.variantsPerProduct; ++v) {
      ++variantId;
      const QString vname = QString::fromUtf8(kColours[(p + v) % 6]);
      variant.bindValue(0, variantId);
      variant.bindValue(1, variantId + 900000);
      variant.bindValue(2, vname);
      variant.bindValue(3, AppSettingHelper::createSearchSlug(vname));
      variant.bindValue(4, variantSku(p, v));
      // The cost and the price follow the same 50-step cycle, with the price a fifth above the
      // cost: p = 3 gives 400,000 and 480,000.
      variant.bindValue(5, 100000.0 * (1 + p % 50));
      variant.bindValue(6, 120000.0 * (1 + p % 50));
      variant.bindValue(7, 5);
      variant.bindValue(8, p);
      variant.bindValue(9, p + 500000);
      variant.bindValue(10, stamp);
      variant.bindValue(11, stamp);
      run(variant);
      stock.bindValue(0, variantSku(p, v));
      stock.bindValue(1, p);
      stock.bindValue(2, p + 500000);
      stock.bindValue(3, variantId);
      stock.bindValue(4, variantId + 900000);
      // The stock quantity lies between 0 and 39. For example, p = 1 and v = 1 give 10.
      stock.bindValue(5, (p * 7 + v * 3) % 40);
      stock.bindValue(6, stamp);
      stock.bindValue(7, stamp);
      run(stock);
    }
  }
  // The units and categories the products point at, so screens show their names.
  QSqlQuery unit(db), category(db);
  prepared(unit, QStringLiteral("INSERT INTO pos_units (id, name, name_short, is_default) VALUES (?, ?, ?, ?)"));
  for (int u = 1; u <= 5; ++u) {
    unit.bindValue(0, u);
    unit.bindValue(1, QStringLiteral("Đơn vị %1").arg(u));
    unit.bindValue(2, QStringLiteral("ĐV%1").arg(u));
    // Only unit 1 is the default.
    unit.bindValue(3, u == 1 ? 1 : 0);
    run(unit);
  }
  prepared(category, QStringLiteral("INSERT INTO pos_categories (id, name) VALUES (?, ?)"));
  for (int c = 1; c <= 20; ++c) {
    category.bindValue(0, c);
    category.bindValue(1, QStringLiteral("Danh mục %1").arg(c));
    run(category);
  }
  prepared(log, QStringLiteral(
      "INSERT INTO pos_inventory_logs (product_id, variant_id, quantity, quantity_old, quantity_new, type, note, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (int i = 0; i < sizes.historyRows; ++i) {
    const int p = 1 + (i * 7919) % sizes.products;
    // Product p's variants hold ids (p - 1) * variantsPerProduct + 1 up to p * variantsPerProduct.
    // With three per product, p = 2 and i % 3 = 1 give variant 5.
    const int v = (p - 1) * sizes.variantsPerProduct + 1 + i % sizes.variantsPerProduct;
    const QString stamp = QStringLiteral("2026-%1-%2 %3:00:00")
                              .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                              .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                              .arg(i % 24, 2, 10, QLatin1Char('0'));
    log.bindValue(0, p);
    log.bindValue(1, v);
    log.bindValue(2, 1 + i % 5);
    log.bindValue(3, 10);
    // The new quantity is the old 10 plus the quantity moved, so i % 5 = 4 gives 5 and 15.
    log.bindValue(4, 10 + 1 + i % 5);
    // Rows whose i is a multiple of three are out, and the others are in.
    log.bindValue(5, i % 3 ? QStringLiteral("in") : QStringLiteral("out"));
    log.bindValue(6, QString());
    log.bindValue(7, stamp);
    log.bindValue(8, stamp);
    run(log);
  }
  load.commit();
  Q_UNUSED(day);
}

}  // namespace BenchFixture
