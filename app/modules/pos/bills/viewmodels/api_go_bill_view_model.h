#pragma once

#include <QList>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

namespace bills {

// The invoices' calls to the POS back-end ("/api/bill/..."); created fresh for each call.
class ApiGoBillViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ApiGoBillViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Deletes the invoices of these server ids on the server (see PosApi::bulkDelete for
  // the outcomes). Notifies when it starts and when the answer is in.
  NotifyFuture deleteMultipleByIds(const QList<qint64>& serverIds);

  // Downloads the server's invoice list (GET "/api/bill") and stores it (saveBill). No
  // token: "user_not_login"; another status: "Error" with the status; no answer:
  // "serve_backend_error".
  NotifyFuture sysDowload();
  // Each record stored whole or not at all. A record is the stored row of its server id,
  // else the row of the same invoice (BillModel::findSameInvoice of
  // ServerBillRecord::identityOf, dated by "invoice_created" when sent):
  // - a row found by the rule, or one a sync linked so before (synced 1), is the shop's
  //   own: it only fills what it lacks (ServerBillRecord::fillLacking) and, without a
  //   server id, takes the record's and is marked linked;
  // - any other row of that server id is updated with the keys sent but keeps its day
  //   (ServerBillRecord::keepDay) and its guest;
  // - any other record is inserted with the defaults, filed under the day of issue it
  //   states (ServerBillRecord::fileUnderIssueDay), else under the server's day.
  // No stored invoice moves to another day, and a second sync of a list changes nothing.
  // The records before an error stay; the error gives "Exception" with its text as data.
  // An empty list gives "Bills empty".
  NotifyBack saveBill(const Json& records);
  // The goods' products, by server id else code (ImportedGoods::storeProduct); no
  // variant, no stock row. Of an invoice the shop issued ("out"), goods the catalogue has
  // stay as they are.
  static void saveProduct(const Json& goods, const QString& direction = QStringLiteral("in"));
};

}  // namespace bills
