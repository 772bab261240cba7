#pragma once

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

// The provider functions the account screen tries: the lookup of the invoice template
// (stored as "invoice_info" for the issuing) and a test draft invoice. Both use the
// installation's test tax code, never the shop's own.
class ApiGetListViewModel : public ViewModel {
  Q_OBJECT
 public:
  explicit ApiGetListViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  // Deletes "invoice_info", then stores {"templateCode", "invoiceSeries",
  // "originalTemplateCode"} of the provider's first template. (true, "save_success")
  // also when the answer has no "template"; (false, "token_empty") without a token;
  // (false, "serve_backend_error") for another status or any failure.
  static NotifyFuture layThongTinHoaDonPhatHanh();
  // Sends sampleDraft(): (true, "Đã gửi hóa đơn nháp đi") for 200.
  static NotifyFuture sentInvoiceDarf();

  // The test draft's document for the given invoice series.
  static Json sampleDraft(const QString& invoiceSeries);
};
