/*
 * Builds the invoice fixture. `ensureBills` adds the invoices to the catalogue database once per
 * process. `fillBills` writes them through one prepared statement inside a `BulkLoad` over
 * `pos_bills`. `invoiceXml` builds e-invoice XML text with a chosen number of goods lines. Each
 * value comes from the row number alone, so every build gives the same rows.
 */
#include "bill_fixture.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include "bench_fixture.h"
#include "config/database_helper.h"
#include "config/sql.h"

namespace BenchFixture {

void ensureBills(int bills) {
  ensureDatabase();
  static bool ready = false;
  if (ready) return;
  // The flag is set before the fill, so a fill that throws is not tried again in the same process.
  ready = true;
  if (Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_bills")).toInt() >= bills) return;
  fillBills(bills);
}

void fillBills(int bills) {
  QSqlDatabase db = DatabaseHelper::instance().database();
  BulkLoad load({QStringLiteral("pos_bills")});
  QSqlQuery bill(db);
  if (!bill.prepare(QStringLiteral(
          "INSERT INTO pos_bills (name, item_products, vat_percent, vat_amount, total, final_total, payment_method, "
          "invoice_no, invoice_code, invoice_number, type, date, seller, buyer, status, synced, created_at, updated_at) "
          "VALUES (?, '[]', 10, ?, ?, ?, 'TM/CK', '1', ?, ?, ?, ?, '{}', '{}', 'completed', 0, ?, ?)")))
    throw DatabaseError(bill.lastError().text());
  // Timestamps spread evenly from 2024-01-01 08:00 to 2026-12-31 20:00. Invoice b gets start +
  // span·(b−1)/bills, so invoice 1 is at the start and the last one just short of the end; the
  // 64-bit product comes before the division.
  const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
  const qint64 span = start.secsTo(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
  for (int b = 1; b <= bills; ++b) {
    const QString stamp = start.addSecs(span * (b - 1) / bills).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Totals cycle through 97 values: b = 1 gives 200,000, b = 96 gives 9,700,000, and b = 97
    // gives 100,000.
    const double total = 100000.0 * (1 + b % 97);
    bill.bindValue(0, QStringLiteral("Nhà cung cấp %1").arg(b % 500));
    // The VAT is a tenth of the total and the final total is 1.1 times it, in keeping with the
    // fixed `vat_percent` of 10.
    bill.bindValue(1, total / 10);
    bill.bindValue(2, total);
    bill.bindValue(3, total * 1.1);
    // The series cycles through C24TAA, C25TAA and C26TAA; b = 1 gives C25TAA.
    bill.bindValue(4, QStringLiteral("C%1TAA").arg(24 + b % 3));
    bill.bindValue(5, QString::number(b));
    bill.bindValue(6, b % 10 < 7 ? QStringLiteral("in") : QStringLiteral("out"));
    // The `date` column holds only the "yyyy-MM-dd" part of the stamp.
    bill.bindValue(7, stamp.left(10));
    bill.bindValue(8, stamp);
    bill.bindValue(9, stamp);
    if (!bill.exec()) throw DatabaseError(bill.lastError().text());
  }
  // Without `commit()`, `BulkLoad` rolls every row back.
  load.commit();
}

QByteArray invoiceXml(int items, const QString& code) {
  QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HDon><DLHDon><TTChung><PBan>2.1.0</PBan><THDon>Hóa đơn GTGT</THDon>"
      "<KHMSHDon>1</KHMSHDon><KHHDon>" +
      code.toUtf8() +
      "</KHHDon><SHDon>42</SHDon><NLap>2026-03-05</NLap><DVTTe>VND</DVTTe><HTTToan>TM/CK</HTTToan></TTChung>"
      "<NDHDon><NBan><Ten>Công ty TNHH Phân phối Di Động Việt</Ten><MST>0101234567</MST><DChi>Hà Nội</DChi></NBan>"
      "<NMua><Ten>Cửa hàng An Phát</Ten><MST>0312345678</MST></NMua><DSHHDVu>";
  // About 260 bytes are reserved per goods line, so the appends in the loop do not keep growing
  // the buffer.
  xml.reserve(xml.size() + items * 260);
  for (int i = 1; i <= items; ++i) {
    const QByteArray n = QByteArray::number(i);
    xml += "<HHDVu><STT>" + n + "</STT><THHDVu>Ốp lưng silicon mẫu " + n + "</THHDVu><MHHDVu>BILL-SP" + n +
           "</MHHDVu><DVTinh>Cái</DVTinh><SLuong>3</SLuong><DGia>45000</DGia><ThTien>135000</ThTien>"
           "<TSuat>10%</TSuat></HHDVu>";
  }
  // The totals match the lines: each line is 3 × 45,000 = 135,000 before tax, 13,500 tax and
  // 148,500 in all. For 5,000 items the total before tax is 675000000; the 'f', 0 format keeps out
  // exponents and decimals.
  xml += "</DSHHDVu><TToan><THTTLTSuat><LTSuat><TSuat>10%</TSuat></LTSuat></THTTLTSuat><TgTCThue>" +
         QByteArray::number(135000.0 * items, 'f', 0) + "</TgTCThue><TgTThue>" +
         QByteArray::number(13500.0 * items, 'f', 0) + "</TgTThue><TgTTTBSo>" +
         QByteArray::number(148500.0 * items, 'f', 0) + "</TgTTTBSo></TToan></NDHDon></DLHDon></HDon>";
  return xml;
}

}  // namespace BenchFixture
