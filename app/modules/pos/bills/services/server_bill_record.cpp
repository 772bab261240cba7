/*
 * Turns a server invoice record (JSON) into BillModel fields and decides how it meets a stored
 * row. apply lays the record's keys over a bill; applyInsertDefaults, fileUnderIssueDay,
 * fillLacking and keepDay then shape that bill before it is saved. identityOf gives the key used
 * to find the same invoice among stored rows. wholeQuantity and storeProduct read a record's
 * goods, and both throw std::invalid_argument to the caller when a good cannot be taken.
 */
#include "modules/pos/bills/services/server_bill_record.h"

#include <stdexcept>

#include "config/format_helpers.h"
#include "config/record_values.h"

namespace bills::ServerBillRecord {

namespace {

// Returns null for a non-object record, an absent key or a JSON null, so callers treat all three
// alike. Otherwise it points into `record` and stays valid only while `record` lives.
const Json* present(const Json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return nullptr;
  return &*it;
}

// Strings are stored as their text. Numbers, booleans, objects and arrays are stored as their JSON
// dump, so a number 12 becomes "12" and an array of goods becomes its JSON text.
void text(RecordValue::OptText& field, const Json& record, const char* key) {
  if (const Json* value = present(record, key))
    field = value->is_string() ? JsonUtil::str(value->get<std::string>()) : JsonUtil::dump(*value);
}

void amount(double& field, const Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return;
  // On a const object, operator[] is only defined for a key that is present, which is why
  // contains() is checked first.
  const Json& value = record[key];
  const double read = value.is_number() ? value.get<double>()
                      : value.is_string() ? toDouble(JsonUtil::str(value.get<std::string>()))
                                          : 0;
  field = RecordValue::finiteReal(read, key);
}

// A present key whose value intOrNull returns as null also leaves the field unchanged, so an
// unreadable id never clears a stored one.
void id(RecordValue::OptInt& field, const Json& record, const char* key) {
  if (!present(record, key)) return;
  const QVariant value = JsonUtil::intOrNull(record, key);
  if (!value.isNull()) field = value.toLongLong();
}

}  // namespace

void apply(BillModel& bill, const Json& record, bool dateFromCreatedAt) {
  id(bill.idBackend, record, "id");
  id(bill.guestId, record, "guest_id");
  text(bill.name, record, "name");
  text(bill.itemProducts, record, "item_products");
  text(bill.seller, record, "seller");
  text(bill.buyer, record, "buyer");
  text(bill.status, record, "status");
  text(bill.paymentMethod, record, "payment_method");
  text(bill.paymentContent, record, "payment_content");
  amount(bill.vatPercent, record, "vat_percent");
  amount(bill.vatAmount, record, "vat_amount");
  amount(bill.total, record, "total");
  amount(bill.finalTotal, record, "final_total");
  text(bill.invoiceCreated, record, "invoice_created");
  text(bill.invoiceNo, record, "invoice_no");
  text(bill.invoiceCode, record, "invoice_code");
  text(bill.invoiceNumber, record, "invoice_number");
  text(bill.maCqThue, record, "ma_cq_thue");
  text(bill.type, record, "type");
  text(bill.signature, record, "signature");
  text(bill.signatureDate, record, "signature_date");
  text(bill.qrcodeContent, record, "qrcode_content");
  text(bill.createdAt, record, "created_at");
  text(bill.updatedAt, record, "updated_at");
  // When dateFromCreatedAt is set, both createdAt and date read "created_at", and any "date" key
  // in the record is ignored.
  text(bill.date, record, dateFromCreatedAt ? "created_at" : "date");
}

// Only empty optionals are filled. A status or type sent as an empty string stays empty, because
// only absence is tested here.
void applyInsertDefaults(BillModel& bill) {
  if (!bill.status) bill.status = QStringLiteral("completed");
  if (!bill.type) bill.type = QStringLiteral("in");
  if (!bill.date) bill.date = QString(QLatin1String(""));
}

// A missing or unreadable invoice_created gives an invalid QDateTime and leaves the server's
// created_at and date as they are. Otherwise date becomes the ISO day (yyyy-MM-dd) of that moment.
void fileUnderIssueDay(BillModel& bill) {
  const QDateTime issued = parseDateTime(bill.invoiceCreated.value_or(QString()));
  if (!issued.isValid()) return;
  bill.createdAt = formatDateTimeSave(issued);
  bill.date = issued.date().toString(Qt::ISODate);
}

namespace {
// A text that is absent or only whitespace counts as lacking, so a blank value from either side
// never wins over a filled one.
bool lacks(const RecordValue::OptText& text) { return !text || text->trimmed().isEmpty(); }
}  // namespace

// Only the listed text fields are touched. Name, status, type, amounts, ids and guest are not in
// the list, so they keep own's values. A field is copied only when own lacks it and sent has it:
// own seller "  " with sent seller "Shop A" gives "Shop A", and when both are blank own's value
// stays.
void fillLacking(BillModel& own, const BillModel& sent) {
  for (RecordValue::OptText BillModel::*field :
       {&BillModel::itemProducts, &BillModel::seller, &BillModel::buyer, &BillModel::paymentMethod,
        &BillModel::paymentContent, &BillModel::invoiceCreated, &BillModel::invoiceNo, &BillModel::invoiceCode,
        &BillModel::invoiceNumber, &BillModel::maCqThue, &BillModel::signature, &BillModel::signatureDate,
        &BillModel::qrcodeContent, &BillModel::createdAt, &BillModel::date}) {
    if (lacks(own.*field) && !lacks(sent.*field)) own.*field = sent.*field;
  }
}

// A blank stored day does not override, so the update's created_at or date then stands.
void keepDay(BillModel& updated, const BillModel& stored) {
  if (!lacks(stored.createdAt)) updated.createdAt = stored.createdAt;
  if (!lacks(stored.date)) updated.date = stored.date;
}

// The day falls back to createdAt only when invoice_created is absent or whitespace, and a missing
// type gives "in".
InvoiceIdentity identityOf(const BillModel& bill) {
  const QString issued = bill.invoiceCreated.value_or(QString()).trimmed();
  return {.type = bill.type.value_or(QStringLiteral("in")),
          .maCqThue = bill.maCqThue.value_or(QString()),
          .series = bill.invoiceCode.value_or(QString()),
          .number = bill.invoiceNumber.value_or(QString()),
          .total = bill.total,
          .date = issued.isEmpty() ? bill.createdAt.value_or(QString()) : issued};
}

// A missing or null quantity gives 0 without an error. A number is read through its JSON text, so
// 2 becomes "2" and then 2. When wholeNumber yields nothing, the quantity is 0.
int wholeQuantity(const Json& good) {
  const Json* value = present(good, "quantity");
  if (!value) return 0;
  const QString written = value->is_string() ? JsonUtil::str(value->get<std::string>()) : JsonUtil::dump(*value);
  // A whole number that does not fit the stock figure refuses the invoice: as 0 it would
  // store the goods without their stock and report a success.
  const auto whole = RecordValue::wholeNumber(written, "Số lượng hàng hóa");
  return whole ? RecordValue::intFigure(*whole, "Số lượng hàng hóa") : 0;
}

namespace {
// A missing, null or non-string value throws with the key in the message, and a numeric sku counts
// as non-string.
QString requiredText(const Json& good, const char* key) {
  const Json* value = present(good, key);
  if (!value || !value->is_string())
    throw std::invalid_argument(std::string("Hàng hóa thiếu \"") + key + "\"");
  return JsonUtil::str(value->get<std::string>());
}
}  // namespace

// name and sku are read before anything is stored, so a good that lacks either throws and stores
// nothing. An id that intOrNull cannot read becomes 0, and name_long is set only when it is a
// string.
StoredGood storeProduct(const Json& good, const QString& direction) {
  ProductModel product(requiredText(good, "name"), requiredText(good, "sku"));
  const QVariant serverId = JsonUtil::intOrNull(good, "id");
  product.idBackend = serverId.isNull() ? 0 : serverId.toLongLong();
  if (const Json* nameLong = present(good, "name_long"); nameLong && nameLong->is_string())
    product.nameLong = JsonUtil::str(nameLong->get<std::string>());
  const ImportedGoods::Stored how = ImportedGoods::storeProduct(product, direction);
  return {std::move(product), how};
}

}  // namespace bills::ServerBillRecord
