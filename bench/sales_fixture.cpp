/*
 * Generates the benchmarks' sales history into the database that ensureDatabase prepares: first
 * customers, then sales with their lines. All rows go in through prepared inserts under one
 * BulkLoad over the three tables. A fixed-seed xorshift generator drives every random choice, so
 * the same sizes give the same rows on each run. Sale times are spread evenly over a fixed span in
 * order of id. The work runs at most once per process and is skipped when pos_carts already holds
 * enough rows.
 */
#include "sales_fixture.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "bench_fixture.h"
#include "config/app_setting_helper.h"
#include "config/database_helper.h"
#include "config/sql.h"

namespace {
const char* kColours[] = {"Đen", "Trắng", "Xanh dương", "Đỏ", "Vàng", "Hồng"};
constexpr int kVariantsPerProduct = 3;

// A small deterministic generator: the same fixture on every machine.
struct Random {
  // The shifts below keep a zero state at zero forever, so the seed must be nonzero.
  quint64 state = 0x9E3779B97F4A7C15ull;
  quint32 next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Returns bits 16 to 47 of the state rather than its lowest bits.
    return quint32(state >> 16);
  }
  // Reduces by modulo, so below(100) gives 0 to 99; n must be positive.
  int below(int n) { return int(next() % quint32(n)); }
};

void prepare(QSqlQuery& q, const QString& sql) {
  // Appends the SQL to the driver's message, so a failed prepare names its statement.
  if (!q.prepare(sql)) throw DatabaseError(q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
}
void run(QSqlQuery& q) {
  if (!q.exec()) throw DatabaseError(q.lastError().text());
}
}  // namespace

namespace BenchFixture {

qint64 regularCustomer() { return 17; }

void ensureSales(const SalesSizes& sizes) {
  // The catalogue first: a benchmark of another catalogue size may have run meanwhile.
  ensureDatabase(Sizes::ofProducts(sizes.products));
  // The flag is set before the count check. A later call in the same process therefore returns at
  // once, even with other sizes; only the catalogue above is ensured again for those sizes.
  static bool ready = false;
  if (ready) return;
  ready = true;
  // Counts every sales row; a database that already holds sizes.sales of them is used as it is.
  if (Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_carts")).toInt() >= sizes.sales) return;

  QSqlDatabase db = DatabaseHelper::instance().database();
  BulkLoad load({QStringLiteral("pos_guests"), QStringLiteral("pos_carts"), QStringLiteral("pos_cart_items")});
  QSqlQuery guest(db), cart(db), line(db);
  prepare(guest, QStringLiteral("INSERT INTO pos_guests (id, name, search_slug, phone) VALUES (?, ?, ?, ?)"));
  // Customer ids are set explicitly from 1 so that sales can refer to them by number; customer
  // 17's phone is 0900000017.
  for (int g = 1; g <= sizes.customers; ++g) {
    const QString name = QStringLiteral("Khách hàng %1").arg(g);
    guest.bindValue(0, g);
    guest.bindValue(1, name);
    guest.bindValue(2, AppSettingHelper::createSearchSlug(name));
    guest.bindValue(3, QStringLiteral("09%1").arg(g, 8, 10, QLatin1Char('0')));
    run(guest);
  }
  prepare(cart, QStringLiteral(
      "INSERT INTO pos_carts (id, name, user_id, guest_id, guest_name, vat_percent, vat_amount, quantity, total_cost, "
      "total, final_total, payment_method, status, shipping_status, synced, created_at, updated_at) "
      "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, 0, ?, ?)"));
  prepare(line, QStringLiteral(
      "INSERT INTO pos_cart_items (cart_id, product_id, product_id_backend, variant_id, variant_id_backend, name, sku, "
      "search_slug, price_in, price, discount, quantity, total, total_cost, unit_name, is_stock_deducted, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 'Cái', ?, ?, ?)"));
  const char* methods[] = {"cash", "banking", "cod", "credit"};
  Random random;
  const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
  // Sale s is stamped (s - 1) / sales of the way through the span, so sale 1 falls at the start
  // and stamps never decrease as ids rise.
  const qint64 span = start.secsTo(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
  for (int s = 1; s <= sizes.sales; ++s) {
    const QString stamp = start.addSecs(span * (s - 1) / sizes.sales).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const int roll = random.below(100);
    // A roll of 0–89 is paid, 90–94 draft, 95–97 pending and 98–99 returned, which is 90, 5, 3 and
    // 2 in a hundred.
    const char* status = roll < 90 ? "paid" : roll < 95 ? "draft" : roll < 98 ? "pending" : "returned";
    const int lines = sizes.linesPerSale > 0 ? sizes.linesPerSale : 1 + random.below(4);
    struct Line {
      int product, variant, units;
      double priceIn, price;
      QString name;
    };
    QList<Line> picked;
    double total = 0, cost = 0;
    int quantity = 0;
    for (int l = 0; l < lines; ++l) {
      const int p = 1 + random.below(sizes.products);
      const int v = 1 + random.below(kVariantsPerProduct);
      // Nine lines in ten have one unit; the tenth draws one to three.
      const int units = 1 + (random.below(10) == 0 ? random.below(3) : 0);
      // Variants are numbered three per product, so product 5 with variant 2 has id 14. Prices
      // repeat every 50 products: product 5 costs 600,000 to buy and sells for 720,000.
      picked.append({p, (p - 1) * kVariantsPerProduct + v, units, 100000.0 * (1 + p % 50), 120000.0 * (1 + p % 50),
                     productName(p) + QLatin1Char(' ') + QString::fromUtf8(kColours[(p + v) % 6])});
      total += picked.last().price * units;
      cost += picked.last().priceIn * units;
      quantity += units;
    }
    const QString firstName = picked.first().name;
    // The customer is drawn for every sale, whether it is used or not, so the generator's sequence
    // does not depend on these flags.
    const bool withCustomer = random.below(10) == 0;
    const bool withVat = random.below(5) == 0;
    const int customer = 1 + random.below(sizes.customers);
    cart.bindValue(0, s);
    // A sale of several lines is named after its first line plus a count of the others; three
    // lines add "(+2  )".
    cart.bindValue(1, lines > 1 ? firstName + QStringLiteral(" (+%1  )").arg(lines - 1) : firstName);
    cart.bindValue(2, withCustomer ? QVariant(customer) : QVariant());
    cart.bindValue(3, withCustomer ? QVariant(QStringLiteral("Khách hàng %1").arg(customer)) : QVariant());
    cart.bindValue(4, withVat ? 10 : 0);
    // VAT is 10 %: a total of 240,000 gives 24,000 VAT and a final total of 264,000.
    cart.bindValue(5, withVat ? total / 10 : 0.0);
    cart.bindValue(6, quantity);
    cart.bindValue(7, cost);
    cart.bindValue(8, total);
    cart.bindValue(9, withVat ? total * 1.1 : total);
    cart.bindValue(10, QString::fromLatin1(methods[random.below(4)]));
    cart.bindValue(11, QString::fromLatin1(status));
    cart.bindValue(12, stamp);
    cart.bindValue(13, stamp);
    run(cart);
    for (const Line& l : picked) {
      line.bindValue(0, s);
      line.bindValue(1, l.product);
      // The backend ids are the local ids offset by fixed amounts: product 5 gets 500005.
      line.bindValue(2, l.product + 500000);
      line.bindValue(3, l.variant);
      line.bindValue(4, l.variant + 900000);
      line.bindValue(5, l.name);
      line.bindValue(6, productSku(l.product));
      line.bindValue(7, AppSettingHelper::createSearchSlug(l.name));
      line.bindValue(8, l.priceIn);
      line.bindValue(9, l.price);
      line.bindValue(10, l.units);
      line.bindValue(11, l.price * l.units);
      line.bindValue(12, l.priceIn * l.units);
      // Stock counts as deducted only on the lines of paid sales.
      line.bindValue(13, qstrcmp(status, "paid") == 0 ? 1 : 0);
      line.bindValue(14, stamp);
      line.bindValue(15, stamp);
      run(line);
    }
  }
  // Everything loaded above becomes final here; a DatabaseError thrown earlier skips this commit.
  load.commit();
}

}  // namespace BenchFixture
