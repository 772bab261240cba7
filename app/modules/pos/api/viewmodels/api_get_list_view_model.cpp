/*
 * Runs the e-invoice test calls: fetching the invoice templates of the configured test tax code
 * and storing the first one's codes, and sending a fixed sample draft. Each call first gets a
 * valid access token through withToken, then reads its installation settings and posts through
 * EinvoiceApi. It then maps the Reply to a NotifyBack, answering kBackendError with the reply's
 * reason when the answer is unusable.
 */
#include "modules/pos/api/viewmodels/api_get_list_view_model.h"

#include <QDebug>

#include "config/install_settings.h"
#include "config/secure_store.h"
#include "modules/pos/api/services/einvoice_api.h"
#include "modules/pos/api/viewmodels/auth_pos_invoice_view_model.h"

namespace {
const QString kBackendError = QStringLiteral("serve_backend_error");

// For "InvoiceWS/x" this gives "/services/einvoiceapplication/api/InvoiceAPI/InvoiceWS/x".
QString invoiceApiPath(const char* rest) { return QString::fromLatin1(EinvoiceApi::kInvoiceApi) + QString::fromLatin1(rest); }

// Runs `call` with a valid access token, or answers "token_empty".
template <typename Call>
NotifyFuture withToken(Call call) {
  // unwrap flattens the nested future. A missing token answers "token_empty" at once; otherwise
  // the result is the future from call.
  return AuthPosInvoiceViewModel::getValidAccessToken().then([call](const std::optional<QString>& token) {
    if (!token) return readyNotify(NotifyBack::fail(QStringLiteral("token_empty")));
    return call(*token);
  }).unwrap();
}
}  // namespace

NotifyFuture ApiGetListViewModel::layThongTinHoaDonPhatHanh() {
  // The stored template info is removed before any request, so after a failed or template-less
  // call the store holds no info from an earlier fetch.
  SecureStore::instance().remove(QString::fromLatin1(EinvoiceStore::kInvoiceInfo));
  return withToken([](const QString& token) {
    const auto taxCode = InstallSettings::value(InstallSettings::kEinvoiceTestTaxCode);
    // A missing tax code stops the call before any request is sent.
    if (!taxCode) return readyNotify(InstallSettings::missing(InstallSettings::kEinvoiceTestTaxCode));
    Json body = Json::object();
    body["taxCode"] = JsonUtil::str(*taxCode);
    body["invoiceType"] = "all";
    return EinvoiceApi::postJson(invoiceApiPath("InvoiceUtilsWS/getAllInvoiceTemplates"), body, token)
        .then([](const EinvoiceApi::Reply& reply) {
          // A missing or non-JSON answer fails with reply.error, and any status other than 200
          // fails too.
          if (!reply.usable() || reply.status != 200) return NotifyBack::fail(kBackendError, reply.error);
          const Json& answer = reply.json;
          // An answer without a "template" entry, or with null there, still counts as success and
          // leaves the store empty.
          if (!answer.is_object() || !answer.contains("template") || answer["template"].is_null())
            return NotifyBack::ok(QStringLiteral("save_success"));
          const Json& list = answer["template"];
          // Only the first template is kept. An empty list, or a first entry that is not an
          // object, fails.
          if (!list.is_array() || list.empty() || !list[0].is_object())
            return NotifyBack::fail(kBackendError, QStringLiteral("template list is empty"));
          const Json& first = list[0];
          Json info = Json::object();
          // Keys absent from the template are stored as null. The provider's "invoiceSeri" is
          // stored under "invoiceSeries".
          info["templateCode"] = first.contains("templateCode") ? first["templateCode"] : Json(nullptr);
          info["invoiceSeries"] = first.contains("invoiceSeri") ? first["invoiceSeri"] : Json(nullptr);
          info["originalTemplateCode"] =
              first.contains("originalTemplateCode") ? first["originalTemplateCode"] : Json(nullptr);
          // A failed write reports a backend error instead of success.
          if (!SecureStore::instance().write(QString::fromLatin1(EinvoiceStore::kInvoiceInfo), JsonUtil::dump(info)))
            return NotifyBack::fail(kBackendError, QStringLiteral("secure store not writable"));
          return NotifyBack::ok(QStringLiteral("save_success"));
        });
  });
}

// Builds a one-line draft from fixed values; only the series comes from the caller. The amounts
// agree: 65000 before tax at 8% gives 5200 of tax and 70200 with tax.
Json ApiGetListViewModel::sampleDraft(const QString& invoiceSeries) {
  Json general = Json::object();
  general["invoiceType"] = "1";
  general["templateCode"] = "1/001";
  general["invoiceSeries"] = JsonUtil::str(invoiceSeries);
  general["invoiceIssuedDate"] = "";
  general["currencyCode"] = "VND";
  general["DetailedListNo"] = "";
  general["DetailedListDate"] = "";
  general["adjustmentType"] = "1";
  general["adjustedNote"] = "";
  general["adjustmentInvoiceType"] = "";
  general["originalInvoiceIssueDate"] = "";
  general["paymentStatus"] = false;
  general["cusGetInvoiceRight"] = true;
  general["transactionUuid"] = "korbi_pos0022";
  general["reservationCode"] = "";

  Json payment = Json::object();
  payment["paymentMethod"] = "2";
  payment["paymentMethodName"] = "CK";

  Json item = Json::object();
  item["lineNumber"] = 1;
  item["itemCode"] = "";
  item["itemName"] = "Bộ củ cáp sạc C103C";
  item["unitName"] = "bộ";
  item["itemNote"] = "";
  item["unitPrice"] = 65000;
  item["quantity"] = 1;
  item["itemTotalAmountWithoutTax"] = 65000;
  item["taxAmount"] = 5200;
  item["itemTotalAmountWithTax"] = 70200;
  item["itemTotalAmountAfterDiscount"] = 70200;
  item["taxPercentage"] = 8;
  item["customTaxAmount"] = "0";
  item["discount"] = 0;
  item["itemDiscount"] = 0;
  item["batchNo"] = "";
  item["expDate"] = "";

  Json draft = Json::object();
  draft["generalInvoiceInfo"] = general;
  draft["payments"] = Json::array({payment});
  draft["itemInfo"] = Json::array({item});
  return draft;
}

NotifyFuture ApiGetListViewModel::sentInvoiceDarf() {
  return withToken([](const QString& token) {
    const auto taxCode = InstallSettings::value(InstallSettings::kEinvoiceTestTaxCode);
    if (!taxCode) return readyNotify(InstallSettings::missing(InstallSettings::kEinvoiceTestTaxCode));
    const auto series = InstallSettings::value(InstallSettings::kEinvoiceTestInvoiceSeries);
    if (!series) return readyNotify(InstallSettings::missing(InstallSettings::kEinvoiceTestInvoiceSeries));
    // The tax code is escaped as a single path segment after the endpoint.
    const QString path = invoiceApiPath("InvoiceWS/createOrUpdateInvoiceDraft/") + EinvoiceApi::pathSegment(*taxCode);
    return EinvoiceApi::postJson(path, sampleDraft(*series), token).then([](const EinvoiceApi::Reply& reply) {
      // An unusable reply fails before anything is logged.
      if (!reply.usable()) return NotifyBack::fail(kBackendError, reply.error);
      // The draft's answer carries the invoice, never the token or a password.
      qDebug().noquote() << "✅ Json get: " + JsonUtil::dump(reply.json);
      // A usable reply with a non-200 status has already been logged, and then fails without a
      // reason text.
      if (reply.status != 200) return NotifyBack::fail(kBackendError);
      return NotifyBack::ok(QStringLiteral("Đã gửi hóa đơn nháp đi"));
    });
  });
}
