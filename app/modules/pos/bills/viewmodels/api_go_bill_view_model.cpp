#include "modules/pos/bills/viewmodels/api_go_bill_view_model.h"

#include <QDebug>
#include <exception>

#include "config/pos_api.h"
#include "config/sql.h"
#include "modules/pos/bills/models/bill_model.h"
#include "modules/pos/bills/services/server_bill_record.h"
#include "modules/pos/products/models/product_model.h"

namespace bills {

NotifyFuture ApiGoBillViewModel::deleteMultipleByIds(const QList<qint64>& serverIds) {
  safeNotify();
  return PosApi::bulkDelete(QStringLiteral("/api/bill/bulk-action"), serverIds, this)
      .then(this, [this](const NotifyBack& result) {
        safeNotify();
        return result;
      });
}

NotifyFuture ApiGoBillViewModel::sysDowload() {
  safeNotify();
  PosApi::Options options;
  options.contentTypeOnGet = true;
  return PosApi::get(QStringLiteral("/api/bill"), options).then(this, [this](const PosReply& reply) {
    safeNotify();
    if (reply.outcome == PosReply::Outcome::NoToken) return NotifyBack::fail(QStringLiteral("user_not_login"));
    if (!reply.answered()) return NotifyBack::fail(QStringLiteral("serve_backend_error"), reply.error);
    if (reply.status != 200) return NotifyBack::fail(QStringLiteral("Error"), {}, reply.status);
    const Json body = reply.json();
    const Json data = body.is_object() && body.contains("data") && body["data"].is_array() ? body["data"] : Json::array();
    return saveBill(data);
  });
}

NotifyBack ApiGoBillViewModel::saveBill(const Json& records) {
  if (!records.is_array() || records.empty()) return NotifyBack::fail(QStringLiteral("Bills empty"));
  QString error;
  try {
    // Each record is a step of its own: a failing one is undone and ends the download,
    // the records before it stay. One commit for the whole list keeps a sync of
    // thousands of records from waiting on the disk once per record.
    SqlTransaction transaction;
    try {
      for (const Json& record : records) {
        SqlSavepoint step;
        // The row this record is: the one of its server id, else the invoice the shop
        // holds already from a file, the portal, an upload or its own sale (the rule of
        // every import). Both are read inside the write's transaction.
        BillModel sent;
        ServerBillRecord::apply(sent, record, false);
        std::optional<BillModel> byServerId;
        if (RecordValue::hasId(sent.idBackend))
          byServerId = Sql::selectRecord<BillModel>(
              QStringLiteral("SELECT * FROM pos_bills WHERE id_backend = ? LIMIT 1"), {*sent.idBackend});
        const std::optional<BillModel> byRule =
            byServerId ? std::nullopt : BillModel::findSameInvoice(ServerBillRecord::identityOf(sent));
        BillModel bill;
        if (byRule || (byServerId && byServerId->synced == 1)) {
          // The shop's own invoice (a file, the portal, its sale): the server's record
          // links it and fills what it lacks; what the shop declared stays, and every
          // later sync finds it by that server id and changes nothing more. A row that
          // holds another server id keeps it: that is the record it was stored from, and
          // two copies on the server must not take the row in turn.
          bill = byRule ? *byRule : *byServerId;
          ServerBillRecord::fillLacking(bill, sent);
          if (!RecordValue::hasId(bill.idBackend)) {
            bill.idBackend = sent.idBackend;
            bill.synced = 1;
          }
        } else if (byServerId) {
          // The row this record was stored from is the server's copy: it follows the
          // record, except for its day (the register's months) and its customer, whose
          // "guest_id" is the server's numbering, not this register's.
          bill = *byServerId;
          ServerBillRecord::apply(bill, record, false);
          ServerBillRecord::keepDay(bill, *byServerId);
          bill.guestId = byServerId->guestId;
        } else {
          // An invoice the shop did not hold: it belongs to the month it was issued in,
          // not to the one the server read it in.
          bill = sent;
          ServerBillRecord::fileUnderIssueDay(bill);
          ServerBillRecord::applyInsertDefaults(bill);
        }
        BillModel::save(bill);
        if (record.is_object() && record.contains("item_products"))
          saveProduct(record["item_products"], bill.type.value_or(QStringLiteral("in")));
        step.release();
      }
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    transaction.commit();
  } catch (const std::exception& e) {
    if (error.isEmpty()) error = QString::fromUtf8(e.what());
  }
  if (!error.isEmpty()) {
    safeNotify();
    qWarning().noquote() << "❌ /api/bill: " + error;
    return NotifyBack::fail(QStringLiteral("Exception"), {}, error);
  }
  return NotifyBack::ok(QStringLiteral("success"));
}

void ApiGoBillViewModel::saveProduct(const Json& goods, const QString& direction) {
  if (!goods.is_array()) return;
  for (const Json& good : goods) {
    ServerBillRecord::storeProduct(good, direction);
  }
}

}  // namespace bills
