#pragma once

#include <QString>

#include "config/json.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/products/models/product_model.h"
#include "modules/pos/products/services/imported_goods.h"

// The invoice records that the POS back-end sends (an uploaded HTML invoice, the list
// download) and the goods they carry, as the register stores them.
namespace bills::ServerBillRecord {

// Lays the keys that the record carries over `bill`: absent and null keys leave the
// field as it was, so an update writes only what was sent. Amounts: a number as it is, a
// text read as a decimal number, anything else 0. Other values are stored as their text
// (JSON text for objects and arrays). `created_at` also gives `date` when
// `dateFromCreatedAt`, else "date" is read on its own.
void apply(BillModel& bill, const Json& record, bool dateFromCreatedAt);
// The defaults of a new row: status "completed", type "in", date "".
void applyInsertDefaults(BillModel& bill);
// A record of the server's list that becomes a new row (laid over `bill` by apply): the
// row is filed under the day of issue it states, "invoice_created", when that reads as a
// date and time (parseDateTime): created_at in the stored time form
// ("2026-01-31 16:45:00", as an invoice of a sale), date as the day ("2026-01-31", as the
// file imports store the day of issue). The register lists and sums invoices by that
// day; the server's created_at and date are the day it read the invoice, which may lie in
// another month. Without a readable day of issue the server's day stays.
void fileUnderIssueDay(BillModel& bill);

// A stored invoice of the shop's own that the server's record `sent` (laid over an empty
// BillModel by apply) turned out to be: `own` takes only the texts it lacks (absent or
// blank), its day included. Its name, status, direction, amounts, customer and sale stay
// its own: they are what the shop declared, and the server's reading may differ.
void fillLacking(BillModel& own, const BillModel& sent);
// The row that the server's record stands for, updated with it: its day of record
// (created_at, date) stays wherever it is set. The register lists and sums invoices by
// that day, and the server's is the day it read the invoice, not the day of issue.
void keepDay(BillModel& updated, const BillModel& stored);

// What tells the invoice of a server record (laid over `bill` by apply) from another, for
// BillModel::findSameInvoice. Its day is the day of issue, "invoice_created", when the
// record has it: "created_at" is the day the server read the invoice, which may be days
// after its issue; else "created_at". A record without "type" is a purchase.
InvoiceIdentity identityOf(const BillModel& bill);

// A good's quantity: the JSON value's text read as a whole number, so "2.5" and a real
// 2.0 give 0. A whole number that does not fit the stock figure (an int) throws
// std::invalid_argument: the invoice is refused, never stored with a wrong quantity.
int wholeQuantity(const Json& good);
// The good's product ("id" as server id, 0 when absent; "sku" and "name" required,
// std::invalid_argument otherwise; "name_long"), stored as every imported product of an
// invoice of that direction is (ImportedGoods::storeProduct), and what was done with it.
struct StoredGood {
  ProductModel product;
  ImportedGoods::Stored how;
};
StoredGood storeProduct(const Json& good, const QString& direction);

}  // namespace bills::ServerBillRecord
