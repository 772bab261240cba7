#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "config/async.h"
#include "config/json.h"
#include "config/view_model.h"

namespace bills {

// The HTML invoice import: the chosen file goes to the POS back-end, which reads it and
// answers with the invoice as a record; the record and its goods are stored as one unit.
// While `isLoading` is set the invoice list ignores its menu.
class ImportFileViewModel : public ViewModel {
  Q_OBJECT

 public:
  // The chosen path, an empty text when nothing was chosen, nullopt when no dialog could
  // be opened. The screen passes a file dialog for ".html" / ".htm".
  using FilePicker = std::function<std::optional<QString>()>;

  explicit ImportFileViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool isLoading = false;

  // Picks a file and uploads it (online with the POS token, else to the offline address
  // without headers). "cancel" when nothing was chosen.
  NotifyFuture importHtml(bool online, const QString& companyTaxCode, const FilePicker& pick);

  // Status 200 with an invoice number: "Hóa đơn đã tồn tại" (a success: it is in the
  // register already) or the record stored, "upload_success"; with a null invoice number
  // nothing is stored and the result is the failure "upload_no_invoice". No token:
  // "user_not_login". Another 2xx: "Error" with the status; anything else
  // "serve_backend_error".
  NotifyFuture _uploadHtmlToServer(const QString& companyTaxCode, const QString& path);
  // As above without token or headers; the success is "success", another 2xx "Error"
  // with the status, other failures carry their reason as the message.
  NotifyFuture _uploadHtmlToServerOffline(const QString& companyTaxCode, const QString& path);

  // Stores the answer's "data" and its goods in one transaction; throws on any error
  // (nothing stored then). The name is the buyer's when the shop sold, else the seller's;
  // the direction is the answer's "type", else "out" when the seller's tax code is the
  // shop's (and not blank) and "in" otherwise. "created_at" gives created_at and date.
  // False, storing nothing, for empty data and for an invoice the register holds already
  // (BillModel::findSameInvoice of ServerBillRecord::identityOf, dated by
  // "invoice_created" when sent; read inside the transaction).
  static bool saveBill(const QString& companyTaxCode, const Json& data);
  // Product (ImportedGoods::storeProduct) and a new variant per good; on an invoice the
  // shop bought (`direction` not "out"), the good's quantity goes onto that variant's
  // stock row. Of the shop's own sales invoice, goods the catalogue has stay as they are.
  static void saveProduct(const Json& goods, const QString& direction = QStringLiteral("in"));

 private:
  NotifyFuture upload(bool online, const QString& companyTaxCode, const QString& path);
};

}  // namespace bills
