#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "config/record_values.h"

// The period and type of the invoice list and of its sums. The range counts only when both
// ends are given (ISO texts, local midnights); otherwise the month and the year, each on
// its own. Periods select by `created_at`. An empty type means every type.
struct BillFilter {
  QString fromDate{};
  QString toDate{};
  std::optional<int> month{};
  std::optional<int> year{};
  QString type{};
};

// The three sums of the invoices that pass a filter; 0 when none does.
struct BillStats {
  double total = 0;
  double totalVatAmount = 0;
  double finalTotal = 0;
};

// What tells one invoice from another, as an import reads it from the invoice.
struct InvoiceIdentity {
  QString type;      // the direction, "in" or "out"
  QString maCqThue;  // the tax authority's code (MCCQT); blank when the invoice has none
  QString series;    // KHHDon
  QString number;    // SHDon; blank when the invoice states none
  double total = 0;  // before tax; only its whole đồng counts
  QString date;      // the date of issue as written; only its day counts
};

// One invoice of the register (table pos_bills): purchases ("in") come from the imports,
// sales ("out") from the e-invoice issuing of a sale. Every operation runs on the shared
// connection with bound values and throws DatabaseError unless it says otherwise.
class BillModel {
 public:
  // The columns of a row to write, in the register's fixed order.
  using Row = QList<QPair<QString, QVariant>>;

  bool isExpanded = false;  // list-row flag, not stored
  RecordValue::OptInt id;
  RecordValue::OptInt idBackend;  // absent or 0: none
  RecordValue::OptInt guestId;
  RecordValue::OptInt cartId;
  RecordValue::OptText name;
  RecordValue::OptText cartName;
  RecordValue::OptText itemProducts;  // JSON text of the lines
  RecordValue::OptText paymentMethod;
  RecordValue::OptText paymentContent;
  RecordValue::OptText status;  // "pending" while a sale's e-invoice is issued, else "completed"
  double vatPercent = 0;
  double vatAmount = 0;
  double total = 0;       // without VAT
  double finalTotal = 0;  // with VAT
  RecordValue::OptText invoiceCreated;
  RecordValue::OptText invoiceLoai;
  RecordValue::OptText invoiceNo;
  RecordValue::OptText invoiceCode;
  RecordValue::OptText invoiceNumber;
  RecordValue::OptText maCqThue;
  RecordValue::OptText maDonHang;
  RecordValue::OptText maTraCuu;
  RecordValue::OptText type;  // "in", "out" or "adjustment"
  RecordValue::OptText date;
  RecordValue::OptText seller;  // JSON text
  RecordValue::OptText buyer;   // JSON text
  RecordValue::OptText signature;
  RecordValue::OptText signatureDate;
  RecordValue::OptText qrcodeContent;
  RecordValue::OptText createdAt;
  RecordValue::OptText updatedAt;
  // 1: an invoice the shop holds of its own (a file, the portal, its sale) that a sync of
  // the server's list found there and linked by its server id. The sync keeps such a row's
  // own figures and only fills what it lacks; 0 for every other row.
  int synced = 0;
  // The customer's name (pos_guests) of guestId, read with a list page; none when the row
  // names no customer that exists. Not stored.
  RecordValue::OptText guestName;

  static constexpr int kPageSize = 20;

  // A record from a row. The ids must be whole numbers or absent (DatabaseError
  // otherwise); the amounts are read leniently (0 when absent or unreadable); other
  // values as text, with "" for item_products, date, seller and buyer, "completed" for
  // status and "in" for type when absent.
  static BillModel fromMap(const QVariantMap& row);
  // The row to write, keys in fixed order; absent values are left out (an empty text
  // stays), so a write never clears a stored column. synced as held (0 for a new
  // record); a missing created_at or updated_at is now.
  Row toMap() const;

  // Without id: inserts (a conflict is ignored) and sets id. With id: updates that row.
  // A row the table refuses (bad type, no type) throws instead of passing as saved.
  static BillModel& save(BillModel& bill);
  // The invoice of a sale, one row per sale: the row of the same cart_id is updated and
  // keeps its id, else a row is inserted. Without cartId it throws and writes nothing.
  static BillModel& saveFromCart(BillModel& bill);
  // An imported invoice: matched by server id (when not 0), else by invoice_code, total,
  // type and created_at; a match is updated, else the row is inserted. No import uses the
  // second match: it takes another invoice of the same series, day and amount for this
  // one and overwrites it (the imports insert once findSameInvoice found none).
  static BillModel& saveIntoBackend(BillModel& bill);
  // The stored invoice that is the invoice `identity` describes, the one rule of every
  // import (the file, the portal's download folder, the server's reading of a file, the
  // server's list): of the same direction, and either both carry a tax authority's code
  // and it is equal, or, where one of them has none, series, total, day of issue and
  // number are equal. Totals compare in whole đồng as printed (printedWholeAmount), so
  // 490,000.4 and 490,000 are one total. A stored row's day of issue is its
  // invoice_created when it has one, else its date. The number takes part wherever the
  // stored row has one (invoice_number; an invoice the shop issued keeps the provider's
  // number, series and number written together, in invoice_code). Numbers compare
  // without leading zeros, codes and series without case. An invoice that names no code,
  // series or number is never found. Read it inside the write's transaction. None when
  // the invoice is new.
  static std::optional<BillModel> findSameInvoice(const InvoiceIdentity& identity);
  // The register's older look-up, no longer an import's rule: the first row with the
  // same invoice_code, total, type and date. Two invoices of one series, day and amount
  // are the same to it, whatever their numbers.
  static std::optional<BillModel> checkBeforeSave(const QString& date, const QString& invoiceCode,
                                                  const QString& type, double total);
  static std::optional<BillModel> getByInvoiceNumber(const QString& invoiceNumber);
  // Page (from 1) of 20 invoices, newest created_at first, each with its customer's name.
  // A failed query or an unreadable row gives an empty page; a database that cannot be
  // opened throws.
  static QList<BillModel> getPage(const BillFilter& filter, int page);
  static BillStats getStats(const BillFilter& filter);
  // Returns the number of rows deleted; an empty list deletes nothing.
  static int deleteMultipleByIds(const QList<qint64>& ids);
  // Records the e-invoice provider's answer in the invoice `billId` of the sale `cartId`
  // (a row of another sale is left alone); absent texts are written as NULL.
  static void updateAfterSign(qint64 cartId, const RecordValue::OptText& invoiceCode,
                              const RecordValue::OptText& invoiceNumber, qint64 billId,
                              const RecordValue::OptText& maCqThue, const RecordValue::OptText& maDonHang,
                              const RecordValue::OptText& maTraCuu, const RecordValue::OptText& status);
};

// The list hands an invoice to the edit route as its argument.
Q_DECLARE_METATYPE(BillModel)
