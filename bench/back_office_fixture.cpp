/*
 * Adds the back-office rows that the benchmarks read on top of the sales fixture: expenses and
 * invoices whose timestamps are spread evenly from early 2024 to the end of 2026. ensureBackOffice
 * runs the fill once per process. fillBackOffice writes only the tables whose row count falls
 * short, inside one BulkLoad, so the indexes are rebuilt and the transaction is committed once, at
 * the end.
 */
#include "back_office_fixture.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "bench_fixture.h"
#include "config/database_helper.h"
#include "config/sql.h"
#include "sales_fixture.h"

namespace BenchFixture {

void ensureBackOffice(const BackOfficeSizes& sizes) {
  ensureSales();
  static bool ready = false;
  if (ready) return;
  ready = true;
  fillBackOffice(sizes);
}

void fillBackOffice(const BackOfficeSizes& sizes) {
  // A kept database that already holds enough rows skips writing. A table with fewer rows gets the
  // full count inserted on top of the rows it has.
  const bool haveExpenses = Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_expenses")).toInt() >= sizes.expenses;
  const bool haveInvoices = Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_bills")).toInt() >= sizes.invoices;
  if (haveExpenses && haveInvoices) return;

  QSqlDatabase db = DatabaseHelper::instance().database();
  BulkLoad load({QStringLiteral("pos_expenses"), QStringLiteral("pos_bills")});
  const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
  const qint64 span = start.secsTo(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
  // i runs from 1 to count, so the first row sits at start and the last lies just short of the
  // end. With count 200000, i = 100001 gives start plus half the span.
  const auto stampOf = [&](int i, int count) {
    return start.addSecs(span * (i - 1) / count).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  };
  const auto run = [](QSqlQuery& query) {
    if (!query.exec()) throw DatabaseError(query.lastError().text());
  };
  if (!haveExpenses) {
    const char* names[] = {"Tiền điện", "Tiền nước", "Thuê mặt bằng", "Lương nhân viên", "Mua túi nilon", "Internet"};
    QSqlQuery expense(db);
    expense.prepare(QStringLiteral(
        "INSERT INTO pos_expenses (name, search_slug, quantity, amount, total, status, synced, created_at, updated_at) "
        "VALUES (?, ?, 1, ?, ?, ?, 0, ?, ?)"));
    for (int i = 1; i <= sizes.expenses; ++i) {
      const QString stamp = stampOf(i, sizes.expenses);
      // The amount cycles through 97 values from 10,000 to 970,000: i = 96 gives 970,000, and i =
      // 97 gives 10,000 again.
      const double amount = 10000.0 * (1 + i % 97);
      expense.bindValue(0, QString::fromUtf8(names[i % 6]));
      expense.bindValue(1, QString::fromUtf8(names[i % 6]).toLower());
      expense.bindValue(2, amount);
      expense.bindValue(3, amount);
      // Every tenth expense is pending and the rest are paid.
      expense.bindValue(4, i % 10 == 0 ? QStringLiteral("pending") : QStringLiteral("paid"));
      expense.bindValue(5, stamp);
      expense.bindValue(6, stamp);
      run(expense);
    }
  }
  if (!haveInvoices) {
    QSqlQuery bill(db);
    bill.prepare(QStringLiteral(
        "INSERT INTO pos_bills (name, type, status, vat_percent, vat_amount, total, final_total, synced, created_at, "
        "updated_at) VALUES (?, ?, ?, 10, ?, ?, ?, 0, ?, ?)"));
    for (int i = 1; i <= sizes.invoices; ++i) {
      const QString stamp = stampOf(i, sizes.invoices);
      // The total cycles over 53 steps of 100,000. VAT is a tenth of the total and final_total
      // adds it, so i = 1 gives 200,000, 20,000 and 220,000.
      const double total = 100000.0 * (1 + i % 53);
      bill.bindValue(0, QStringLiteral("Hóa đơn %1").arg(i));
      // Odd i gives type in and even i gives out. Each i divisible by 7 is pending and the others
      // are completed.
      bill.bindValue(1, i % 2 ? QStringLiteral("in") : QStringLiteral("out"));
      bill.bindValue(2, i % 7 ? QStringLiteral("completed") : QStringLiteral("pending"));
      bill.bindValue(3, total / 10);
      bill.bindValue(4, total);
      bill.bindValue(5, total * 1.1);
      bill.bindValue(6, stamp);
      bill.bindValue(7, stamp);
      run(bill);
    }
  }
  // Without this call, the BulkLoad destructor rolls every insert back.
  load.commit();
}

}  // namespace BenchFixture
