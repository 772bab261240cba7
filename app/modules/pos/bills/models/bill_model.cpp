#include "modules/pos/bills/models/bill_model.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "config/database_helper.h"
#include "config/format_helpers.h"
#include "config/period_condition.h"
#include "config/print_format.h"
#include "config/sql.h"

using namespace RecordValue;

namespace {
const QString kTable = QStringLiteral("pos_bills");

QVariantMap valuesOf(const BillModel::Row& row, bool withId) {
  QVariantMap values;
  for (const auto& [key, value] : row)
    if (withId || key != QLatin1String("id")) values.insert(key, value);
  return values;
}

// INSERT OR IGNORE also ignores the table's CHECK and NOT NULL refusals; an invoice that
// was not stored must not come back as saved with id 0.
qint64 insertOrIgnore(const QVariantMap& values, const BillModel& bill) {
  const qint64 id = Sql::insert(kTable, values, Sql::Conflict::Ignore);
  if (id <= 0)
    throw DatabaseError(QStringLiteral("Invoice refused by the register (type \"%1\")").arg(bill.type.value_or(QString())));
  return id;
}

QString whereOf(const BillFilter& filter, QVariantList& args) {
  QStringList conditions;
  if (!filter.type.isEmpty()) {
    conditions << QStringLiteral("type = ?");
    args << filter.type;
  }
  // The same period rule as the sales: a range needs both ends, else month and year.
  PeriodFilter period;
  period.fromDate = filter.fromDate;
  period.toDate = filter.toDate;
  period.month = filter.month;
  period.year = filter.year;
  addPeriodCondition(period, conditions, args);
  return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

OptText optional(const QVariantMap& row, const char* key) { return optText(row.value(QLatin1String(key))); }
QString textOrDefault(const QVariantMap& row, const char* key, const QString& fallback) {
  return optional(row, key).value_or(fallback);
}
}  // namespace

BillModel BillModel::fromMap(const QVariantMap& row) {
  BillModel bill;
  bill.id = strictInt(row.value(QStringLiteral("id")), "id");
  bill.idBackend = strictInt(row.value(QStringLiteral("id_backend")), "id_backend");
  bill.guestId = strictInt(row.value(QStringLiteral("guest_id")), "guest_id");
  bill.cartId = strictInt(row.value(QStringLiteral("cart_id")), "cart_id");
  bill.name = optional(row, "name");
  bill.cartName = optional(row, "cart_name");
  bill.itemProducts = textOrDefault(row, "item_products", QString(""));
  bill.paymentMethod = optional(row, "payment_method");
  bill.paymentContent = optional(row, "payment_content");
  bill.status = textOrDefault(row, "status", QStringLiteral("completed"));
  bill.vatPercent = toDouble(row.value(QStringLiteral("vat_percent")));
  bill.vatAmount = toDouble(row.value(QStringLiteral("vat_amount")));
  bill.total = toDouble(row.value(QStringLiteral("total")));
  bill.finalTotal = toDouble(row.value(QStringLiteral("final_total")));
  bill.invoiceCreated = optional(row, "invoice_created");
  bill.invoiceLoai = optional(row, "invoice_loai");
  bill.invoiceNo = optional(row, "invoice_no");
  bill.invoiceCode = optional(row, "invoice_code");
  bill.invoiceNumber = optional(row, "invoice_number");
  bill.maCqThue = optional(row, "ma_cq_thue");
  bill.maDonHang = optional(row, "ma_don_hang");
  bill.maTraCuu = optional(row, "ma_tra_cuu");
  bill.type = textOrDefault(row, "type", QStringLiteral("in"));
  bill.date = textOrDefault(row, "date", QString(""));
  bill.seller = textOrDefault(row, "seller", QString(""));
  bill.buyer = textOrDefault(row, "buyer", QString(""));
  bill.signature = optional(row, "signature");
  bill.signatureDate = optional(row, "signature_date");
  bill.qrcodeContent = optional(row, "qrcode_content");
  bill.guestName = optional(row, "guest_name");
  bill.createdAt = optional(row, "created_at");
  bill.updatedAt = optional(row, "updated_at");
  bill.synced = row.value(QStringLiteral("synced")).toInt() == 1 ? 1 : 0;
  return bill;
}

BillModel::Row BillModel::toMap() const {
  const Row all{
      {QStringLiteral("id"), var(id)},
      {QStringLiteral("id_backend"), var(idBackend)},
      {QStringLiteral("guest_id"), var(guestId)},
      {QStringLiteral("cart_id"), var(cartId)},
      {QStringLiteral("name"), var(name)},
      {QStringLiteral("cart_name"), var(cartName)},
      {QStringLiteral("status"), var(status)},
      {QStringLiteral("item_products"), var(itemProducts)},
      {QStringLiteral("payment_method"), var(paymentMethod)},
      {QStringLiteral("payment_content"), var(paymentContent)},
      {QStringLiteral("vat_percent"), vatPercent},
      {QStringLiteral("vat_amount"), vatAmount},
      {QStringLiteral("total"), total},
      {QStringLiteral("final_total"), finalTotal},
      {QStringLiteral("invoice_created"), var(invoiceCreated)},
      {QStringLiteral("invoice_loai"), var(invoiceLoai)},
      {QStringLiteral("invoice_no"), var(invoiceNo)},
      {QStringLiteral("invoice_code"), var(invoiceCode)},
      {QStringLiteral("invoice_number"), var(invoiceNumber)},
      {QStringLiteral("ma_cq_thue"), var(maCqThue)},
      {QStringLiteral("ma_don_hang"), var(maDonHang)},
      {QStringLiteral("ma_tra_cuu"), var(maTraCuu)},
      {QStringLiteral("type"), var(type)},
      {QStringLiteral("date"), var(date)},
      {QStringLiteral("seller"), var(seller)},
      {QStringLiteral("buyer"), var(buyer)},
      {QStringLiteral("signature"), var(signature)},
      {QStringLiteral("signature_date"), var(signatureDate)},
      {QStringLiteral("qrcode_content"), var(qrcodeContent)},
      {QStringLiteral("synced"), synced},
      {QStringLiteral("created_at"), createdAt.value_or(formatNow())},
      {QStringLiteral("updated_at"), updatedAt.value_or(formatNow())},
  };
  Row present;
  present.reserve(all.size());
  for (const auto& entry : all)
    if (!entry.second.isNull()) present << entry;
  return present;
}

BillModel& BillModel::save(BillModel& bill) {
  const Row row = bill.toMap();
  if (bill.id) {
    Sql::update(kTable, valuesOf(row, true), QStringLiteral("id = ?"), {*bill.id});
    return bill;
  }
  bill.id = insertOrIgnore(valuesOf(row, false), bill);
  return bill;
}

BillModel& BillModel::saveFromCart(BillModel& bill) {
  if (!bill.cartId) throw DatabaseError(QStringLiteral("cartId is null. Cart must be saved before saving Bill"));
  const QVariantMap values = valuesOf(bill.toMap(), false);
  if (bill.id) {
    Sql::update(kTable, values, QStringLiteral("id = ?"), {*bill.id});
    return bill;
  }
  // One row per sale: the sale's row is looked for under the write lock, so a row of it
  // stored meanwhile on another connection is updated rather than joined by a second.
  SqlTransaction transaction;
  const QVariant existing = Sql::scalar(QStringLiteral("SELECT id FROM pos_bills WHERE cart_id = ? LIMIT 1"), {*bill.cartId});
  qint64 id = 0;
  if (!existing.isNull()) {
    Sql::update(kTable, values, QStringLiteral("id = ?"), {existing});
    id = existing.toLongLong();
  } else {
    id = Sql::insert(kTable, values);
  }
  transaction.commit();
  bill.id = id;
  return bill;
}

BillModel& BillModel::saveIntoBackend(BillModel& bill) {
  qDebug().noquote() << "Bill save IntoBackEnd";
  try {
    QVariant existing;
    if (hasId(bill.idBackend)) {
      existing = Sql::scalar(QStringLiteral("SELECT id FROM pos_bills WHERE id_backend = ? LIMIT 1"), {*bill.idBackend});
    } else {
      // "=" never holds for NULL: an invoice without a code, type or creation time is new.
      existing = Sql::scalar(QStringLiteral("SELECT id FROM pos_bills WHERE invoice_code = ? AND total = ? AND type = ? "
                                            "AND created_at = ? LIMIT 1"),
                             {var(bill.invoiceCode), bill.total, var(bill.type), var(bill.createdAt)});
    }
    const QVariantMap values = valuesOf(bill.toMap(), false);
    if (existing.isNull()) {
      bill.id = insertOrIgnore(values, bill);
    } else {
      Sql::update(kTable, values, QStringLiteral("id = ?"), {existing});
      bill.id = existing.toLongLong();
    }
    return bill;
  } catch (const std::exception& e) {
    qWarning().noquote() << "LỖI KHI LƯU BillSave: " + QString::fromUtf8(e.what());
    qWarning().noquote() << "Stacktrace: (not available)";
    throw;
  }
}

namespace {

QString dayOf(const QString& date) {
  static const QRegularExpression leadingDay(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
  const QString text = date.trimmed();
  const QRegularExpressionMatch day = leadingDay.match(text);
  return day.hasMatch() ? day.captured(0) : text;
}

QString numberOf(const QString& number) {
  QString text = number.trimmed();
  qsizetype zeros = 0;
  while (zeros + 1 < text.size() && text.at(zeros) == QLatin1Char('0')) ++zeros;
  return text.mid(zeros);
}

bool sameText(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// The series and number a stored row holds. The invoice the shop issued from a sale
// keeps the provider's invoice number, which writes the six-character series and the
// number together ("K24TAA0000001"), in invoice_code and invoice_no.
std::pair<QString, QString> seriesAndNumberOf(const BillModel& bill) {
  const QString series = bill.invoiceCode.value_or(QString()).trimmed();
  const QString number = bill.invoiceNumber.value_or(QString()).trimmed();
  if (!number.isEmpty()) return {series, number};
  static const QRegularExpression joined(QStringLiteral("^([CK]\\d{2}[A-Z]{3})(\\d+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch split = joined.match(series);
  if (split.hasMatch()) return {split.captured(1), split.captured(2)};
  return {series, QString()};
}

// The day a stored row was issued on. A row the server read keeps the day of its reading
// in date (as created_at) and the day of issue in invoice_created; every other row holds
// the day of issue in date and, when it has one, the same day in invoice_created.
QString issueDayOf(const BillModel& stored) {
  const QString issued = stored.invoiceCreated.value_or(QString()).trimmed();
  return dayOf(issued.isEmpty() ? stored.date.value_or(QString()) : issued);
}

// An invoice names itself by the tax authority's code, its series or its number. One that
// names none of them (a bare list record of the server) is told from another invoice of
// its direction, day and amount by nothing, so it is never taken for a stored one.
bool isIdentifiable(const InvoiceIdentity& identity) {
  return !identity.maCqThue.trimmed().isEmpty() || !identity.series.trimmed().isEmpty() ||
         !identity.number.trimmed().isEmpty();
}

bool isSameInvoice(const BillModel& stored, const InvoiceIdentity& identity) {
  const QString storedCode = stored.maCqThue.value_or(QString()).trimmed();
  const QString code = identity.maCqThue.trimmed();
  if (!storedCode.isEmpty() && !code.isEmpty()) return sameText(storedCode, code);
  // Totals as printed: a sale keeps the fraction of a đồng that VAT-inclusive prices give
  // (490,000.4), the invoice and the portal state the whole đồng (490,000).
  if (printedWholeAmount(stored.total) != printedWholeAmount(identity.total)) return false;
  if (issueDayOf(stored) != dayOf(identity.date)) return false;
  const auto [series, number] = seriesAndNumberOf(stored);
  if (!sameText(series, identity.series)) return false;
  return number.isEmpty() || numberOf(number) == numberOf(identity.number);
}

}  // namespace

std::optional<BillModel> BillModel::findSameInvoice(const InvoiceIdentity& identity) {
  if (!isIdentifiable(identity)) return std::nullopt;
  // The rows that can be it: those of its code, and those whose total prints as its total
  // (a range of one đồng on the index of the sums, which leads with type and total).
  // Compared row by row, oldest first.
  QList<BillModel> candidates;
  if (!identity.maCqThue.trimmed().isEmpty())
    candidates = Sql::selectRecords<BillModel>(
        QStringLiteral("SELECT * FROM pos_bills WHERE ma_cq_thue = ? AND type = ? ORDER BY id"),
        {identity.maCqThue.trimmed(), identity.type});
  for (const BillModel& bill : candidates)
    if (isSameInvoice(bill, identity)) return bill;
  const double whole = printedWholeAmount(identity.total);
  for (const BillModel& bill : Sql::selectRecords<BillModel>(
           QStringLiteral("SELECT * FROM pos_bills WHERE type = ? AND total BETWEEN ? AND ? ORDER BY id"),
           {identity.type, whole - 0.5, whole + 0.5}))
    if (isSameInvoice(bill, identity)) return bill;
  return std::nullopt;
}

std::optional<BillModel> BillModel::checkBeforeSave(const QString& date, const QString& invoiceCode,
                                                    const QString& type, double total) {
  return Sql::selectRecord<BillModel>(
      QStringLiteral("SELECT * FROM pos_bills WHERE invoice_code = ? AND total = ? AND type = ? AND date = ? LIMIT 1"),
      {invoiceCode, total, type, date});
}

std::optional<BillModel> BillModel::getByInvoiceNumber(const QString& invoiceNumber) {
  return Sql::selectRecord<BillModel>(QStringLiteral("SELECT * FROM pos_bills WHERE invoice_number = ? LIMIT 1"),
                                      {invoiceNumber});
}

QList<BillModel> BillModel::getPage(const BillFilter& filter, int page) {
  DatabaseHelper::instance().database();  // a database that cannot be opened is the caller's to report
  try {
    // The page's ids first: that query reads only the period indexes, so a period of many
    // thousand invoices is sorted on small index entries instead of whole rows.
    QVariantList args;
    const QString sql = QStringLiteral("SELECT id FROM pos_bills") + whereOf(filter, args) +
                        QStringLiteral(" ORDER BY created_at DESC LIMIT ? OFFSET ?");
    args << kPageSize << qint64(qMax(page - 1, 0)) * kPageSize;
    QVariantList ids;
    {
      SqlQuery query = Sql::exec(sql, args);
      while (query.next()) ids << query.value(0);
    }
    if (ids.isEmpty()) return {};
    QHash<qint64, BillModel> byId;
    // The customers' names come with the rows (one query for the page, not one per card).
    for (BillModel& bill : Sql::selectRecords<BillModel>(
             QStringLiteral("SELECT pos_bills.*, CASE WHEN pos_guests.id IS NULL THEN NULL "
                            "ELSE COALESCE(pos_guests.name, '') END AS guest_name "
                            "FROM pos_bills LEFT JOIN pos_guests ON pos_guests.id = pos_bills.guest_id "
                            "WHERE pos_bills.id IN (%1)")
                 .arg(Sql::placeholders(ids.size())),
             ids))
      byId.insert(bill.id.value_or(0), std::move(bill));
    QList<BillModel> bills;
    bills.reserve(ids.size());
    for (const QVariant& id : ids)
      if (byId.contains(id.toLongLong())) bills << byId.take(id.toLongLong());
    return bills;
  } catch (const std::exception& e) {
    qWarning().noquote() << "❌ BillModel.getPage error:" << e.what();
    return {};
  }
}

BillStats BillModel::getStats(const BillFilter& filter) {
  QVariantList args;
  const QString sql = QStringLiteral(
                          "SELECT SUM(total) AS total, SUM(vat_amount) AS vat_amount, SUM(final_total) AS final_total "
                          "FROM pos_bills") +
                      whereOf(filter, args);
  const QVariantMap row = Sql::selectOne(sql, args).value_or(QVariantMap());
  return BillStats{.total = toDouble(row.value(QStringLiteral("total"))),
                   .totalVatAmount = toDouble(row.value(QStringLiteral("vat_amount"))),
                   .finalTotal = toDouble(row.value(QStringLiteral("final_total")))};
}

int BillModel::deleteMultipleByIds(const QList<qint64>& ids) { return Sql::removeByIds(kTable, ids); }

void BillModel::updateAfterSign(qint64 cartId, const OptText& invoiceCode, const OptText& invoiceNumber, qint64 billId,
                                const OptText& maCqThue, const OptText& maDonHang, const OptText& maTraCuu,
                                const OptText& status) {
  Sql::update(kTable,
              {{QStringLiteral("invoice_code"), var(invoiceCode)},
               {QStringLiteral("invoice_no"), var(invoiceNumber)},
               {QStringLiteral("ma_cq_thue"), var(maCqThue)},
               {QStringLiteral("ma_don_hang"), var(maDonHang)},
               {QStringLiteral("ma_tra_cuu"), var(maTraCuu)},
               {QStringLiteral("status"), var(status)},
               {QStringLiteral("updated_at"), formatNow()}},
              QStringLiteral("id = ? AND cart_id = ?"), {billId, cartId});
}
