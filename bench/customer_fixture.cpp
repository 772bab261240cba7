/*
 * Fills pos_guests with kCustomers generated customers for the benchmarks, after BenchFixture has
 * built the shared database. Each row's fields are derived from its index alone, so every run
 * produces the same rows. `phone` gives benchmarks a number that a known customer carries. The
 * inserts run inside one transaction, and only when the table holds fewer than kCustomers rows.
 */
#include "customer_fixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include "bench_fixture.h"
#include "config/app_setting_helper.h"
#include "config/database_helper.h"
#include "config/sql.h"

namespace {
const char* kFamily[] = {"Nguyễn", "Trần", "Lê", "Phạm", "Hoàng", "Huỳnh", "Phan", "Vũ", "Võ", "Đặng", "Bùi", "Đỗ"};
const char* kMiddle[] = {"Văn", "Thị", "Hữu", "Minh", "Ngọc", "Thanh", "Đức", "Quang"};
const char* kGiven[] = {"An", "Bình", "Châu", "Dũng", "Giang", "Hà", "Hải", "Hạnh", "Hùng", "Khánh", "Lan", "Linh",
                        "Long", "Mai", "Nam", "Ngân", "Phúc", "Quân", "Sơn", "Thảo", "Trang", "Tuấn", "Vy", "Yến"};
const char* kStreets[] = {"Lê Lợi", "Trần Hưng Đạo", "Nguyễn Trãi", "Hai Bà Trưng", "Lý Thường Kiệt", "Điện Biên Phủ"};
const char* kCities[] = {"Hà Nội", "TP. Hồ Chí Minh", "Đà Nẵng", "Cần Thơ", "Hải Phòng", "Nha Trang"};
}  // namespace

namespace CustomerFixture {

// Multiplies in 64 bits, keeps the last eight decimal digits and zero-pads them: index 1 gives
// 0900007919, and index 4242 gives 0933592398.
QString phone(int i) { return QStringLiteral("09%1").arg((i * 7919LL) % 100000000, 8, 10, QLatin1Char('0')); }

void ensureCustomers() {
  BenchFixture::ensureDatabase();
  // Counts every row in pos_guests, whatever inserted it, so rows that are already there count
  // toward the threshold.
  if (Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_guests")).toInt() >= kCustomers) return;
  QSqlDatabase db = DatabaseHelper::instance().database();
  db.transaction();
  QSqlQuery insert(db);
  insert.prepare(QStringLiteral(
      "INSERT INTO pos_guests (name, search_slug, name_sort, phone, address, tax_code, customer_rating, synced, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, '2026-01-01 08:00:00')"));
  for (int i = 0; i < kCustomers; ++i) {
    // The given name changes every 96 rows, after all 12 x 8 family and middle pairs, so full
    // names repeat every 2,304 rows.
    const QString given = QString::fromUtf8(kGiven[(i / 96) % 24]);
    const QString name = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(kFamily[i % 12]), QString::fromUtf8(kMiddle[(i / 12) % 8]), given);
    insert.addBindValue(name);
    insert.addBindValue(AppSettingHelper::createSearchSlug(name));
    // name_sort is filled for one customer in three; index 3 gets "An 3".
    insert.addBindValue(i % 3 == 0 ? QStringLiteral("%1 %2").arg(given).arg(i) : QString());
    insert.addBindValue(phone(i));
    insert.addBindValue(QStringLiteral("%1 %2, %3").arg(i % 300 + 1).arg(QString::fromUtf8(kStreets[i % 6]), QString::fromUtf8(kCities[(i / 6) % 6])));
    // A tax code for one customer in four (the companies).
    insert.addBindValue(i % 4 == 0 ? QStringLiteral("03%1").arg(i, 8, 10, QLatin1Char('0')) : QVariant());
    // The rating cycles through 0 to 5.
    insert.addBindValue(i % 6);
    // Throws on the first row that fails, before commit is reached.
    if (!insert.exec()) throw DatabaseError(insert.lastError().text());
  }
  db.commit();
}

}  // namespace CustomerFixture
